/*
 * Builds a scratch folder of files and program links for script tests, runs a script from it under
 * bash with an environment the test can change, and keeps the script's output and errors. Files
 * are placed by relative path and their folders are created as needed. Run uses the public
 * environment member as it stands at the moment of the call.
 */
#include "support/script_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

// Decided at destruction, so HasFailure covers the whole test up to this point.
ScriptTree::~ScriptTree() { folder_.setAutoRemove(!testing::Test::HasFailure()); }

std::string ScriptTree::Path(const std::string& name) const {
    return folder_.filePath(QString::fromStdString(name)).toStdString();
}

void ScriptTree::Write(const std::string& name, const std::string& text) {
    const QString path = QString::fromStdString(Path(name));
    // mkpath creates any missing parent folders, so a name such as bin/tool works in a fresh tree.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text.data(), qint64(text.size()));
    // Every written file gets the owner's execute bit, so stubs can be run directly from PATH.
    file.setPermissions(file.permissions() | QFile::ExeOwner);
}

void ScriptTree::CopyFromSource(const std::string& name) {
    // VESK_SOURCE_DIR is joined to "/" as a literal at compile time, before name is appended.
    QFile source(QString::fromStdString(VESK_SOURCE_DIR "/" + name));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << name;
    Write(name, source.readAll().toStdString());
}

void ScriptTree::LinkProgram(const std::string& name) {
    // Only the base name is looked up, so bin/git links to whatever git the machine's PATH finds.
    const QString program =
        QStandardPaths::findExecutable(QFileInfo(QString::fromStdString(name)).fileName());
    ASSERT_FALSE(program.isEmpty()) << name;
    const QString link = QString::fromStdString(Path(name));
    QDir().mkpath(QFileInfo(link).path());
    ASSERT_TRUE(QFile::link(program, link)) << name;
}

std::string ScriptTree::Read(const std::string& name) const {
    QFile file(QString::fromStdString(Path(name)));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

void ScriptTree::PutBinFirstOnPath() {
    // Prepends the tree's bin, so its stubs win over programs of the same name; each call adds it
    // once more.
    environment.insert("PATH", QString::fromStdString(Path("bin")) + ":" + environment.value("PATH"));
}

int ScriptTree::Run(const std::string& script, const std::vector<std::string>& arguments) {
    QStringList words{QString::fromStdString(Path(script))};
    for (const std::string& argument : arguments) words << QString::fromStdString(argument);
    QProcess process;
    process.setProcessEnvironment(environment);
    // Running through bash means the script needs no shebang line.
    process.start("/bin/bash", words);
    // Waits up to 60 seconds; a timeout fails the test, and whatever output was produced is still
    // collected.
    EXPECT_TRUE(process.waitForFinished(60000)) << script;
    output_ = process.readAllStandardOutput().toStdString();
    errors_ = process.readAllStandardError().toStdString();
    // A crash gives -1 instead of an exit code.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
