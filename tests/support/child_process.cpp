/*
 * Starts test child processes in process groups of their own and ends them. StartProcess merges
 * extra variables over the inherited environment and forks; the child moves into a new group, asks
 * for SIGTERM if its parent dies, reads from /dev/null, writes output and errors to a file, then
 * execs. A close-on-exec pipe tells the parent whether exec failed. ChildProcess holds the pid:
 * Running reaps without blocking, and Stop signals the whole group and then waits.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace {

// Keeps each inherited entry whose name is not given in extra, then appends the extra entries that
// carry a value. An entry ending in '=' only removes its variable: with extra {"DISPLAY=",
// "XDG_RUNTIME_DIR=/tmp/x"}, an inherited DISPLAY=:0 is dropped and never replaced, while
// XDG_RUNTIME_DIR=/tmp/x is added.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> merged;
    // Compares the name together with its '=', so "PATH=" matches "PATH=/bin" but not "PATHS=/x".
    auto overridden = [&extra](const std::string& entry) {
        for (const std::string& e : extra)
            if (entry.compare(0, e.find('=') + 1, e, 0, e.find('=') + 1) == 0) return true;
        return false;
    };
    for (char** entry = environ; *entry; ++entry)
        if (!overridden(*entry)) merged.emplace_back(*entry);
    for (const std::string& e : extra)
        if (e.back() != '=') merged.push_back(e);
    return merged;
}

}  // namespace

// Falls back to /usr/bin:/bin when PATH is unset. An empty piece, such as the one after a trailing
// colon, tests "/name".
bool ExecutableOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The <= lets the piece after the last colon be tried; start only passes size after that
    // piece.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        if (access((folders.substr(start, end - start) + "/" + name).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

pid_t StartProcess(const std::vector<std::string>& command, const std::vector<std::string>& env,
                   const std::string& outputFile, int outputFd) {
    std::vector<std::string> environment = MergedEnvironment(env);
    std::vector<char*> argv, envp;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    // Both files are opened close-on-exec, so only their dup2 copies on 0, 1 and 2 survive exec.
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int failure[2];  // carries the errno of a failed exec; closes unread on success
    if (input < 0 || output < 0 || pipe2(failure, O_CLOEXEC) != 0) {
        if (input >= 0) close(input);
        if (output >= 0) close(output);
        return -1;
    }
    // Taken before fork so the child can tell whether its parent was already gone before
    // PR_SET_PDEATHSIG took effect.
    const pid_t parent = getpid();

    pid_t pid = fork();
    if (pid == 0) {
        // Only calls that are safe between fork and exec in a threaded process.
        setpgid(0, 0);
        // A test killed outright (a time-out) takes its servers with it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that died before prctl would never send the death signal, so the child gives up
        // at once.
        if (getppid() != parent) _exit(127);
        if (outputFd >= 0) dup2(outputFd, 3);
        dup2(input, 0);
        dup2(output, 1);
        dup2(output, 2);
        execvpe(argv[0], argv.data(), envp.data());
        const int error = errno;
        // On success exec closes the write end through close-on-exec, so nothing is written and
        // the parent reads end of file.
        [[maybe_unused]] ssize_t written = write(failure[1], &error, sizeof error);
        _exit(127);
    }
    close(input);
    close(output);
    // The parent must close its own write end, or the read below would never see end of file.
    close(failure[1]);
    int error = 0;
    // Blocks until exec succeeds (read returns 0) or the child sends its errno. A failed fork (pid
    // -1) skips the read.
    const bool execFailed = pid > 0 && read(failure[0], &error, sizeof error) > 0;
    close(failure[0]);
    if (execFailed) {
        int status = 0;
        // Reaps the child, which has already called _exit(127), so that no zombie is left.
        waitpid(pid, &status, 0);
        pid = -1;
    }
    return pid > 0 ? pid : -1;
}

bool ChildProcess::Start(const std::vector<std::string>& command,
                         const std::vector<std::string>& env, int outputFd) {
    // Output and errors are discarded; only outputFd, when given, carries data back to the caller.
    pid_ = StartProcess(command, env, "/dev/null", outputFd);
    return pid_ > 0;
}

bool ChildProcess::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    // WNOHANG returns 0 while the child is alive. Any other result means it has exited and been
    // reaped, or that waitpid failed.
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    // A negative pid signals the whole group created by setpgid in the child.
    kill(-pid_, SIGTERM);  // what it started goes with it
    pid_ = -1;
    return false;
}

void ChildProcess::Stop() {
    if (pid_ <= 0) return;
    // The group is signalled before the wait so that everything it started also gets SIGTERM;
    // waitpid reaps only the leader.
    kill(-pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

