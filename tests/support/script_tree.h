#pragma once
// A temporary folder laid out like the repository, holding copies of its scripts beside
// stubs of the commands they call, so that a script runs as a user meets it with nothing
// built or installed for real.

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <string>
#include <vector>

class ScriptTree {
public:
    ScriptTree() = default;
    // A failing test keeps the tree for inspection.
    ~ScriptTree();
    ScriptTree(const ScriptTree&) = delete;
    ScriptTree& operator=(const ScriptTree&) = delete;

    std::string Path(const std::string& name) const;
    // Writes an executable file under the tree, making its folders.
    void Write(const std::string& name, const std::string& text);
    // Copies the repository's file of that name to the same place in the tree.
    void CopyFromSource(const std::string& name);
    // Links name to the installed program of that base name, found on the machine's PATH.
    void LinkProgram(const std::string& name);
    std::string Read(const std::string& name) const;
    // The tree's bin/ goes before the machine's PATH, so that its stubs stand in.
    void PutBinFirstOnPath();

    // Runs the tree's script with bash to its end in the environment given; its exit code.
    int Run(const std::string& script, const std::vector<std::string>& arguments = {});
    std::string Output() const { return output_; }
    std::string Errors() const { return errors_; }

    // The scripts' environment: the test's own until a test changes it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

private:
    QTemporaryDir folder_;
    std::string output_, errors_;
};
