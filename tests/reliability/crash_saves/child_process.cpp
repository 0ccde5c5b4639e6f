/*
 * Forks a child, sends its output to a pipe or a file, puts it under a hardship and runs a body
 * there; the parent then collects what it wrote and how it ended. The hardship takes hold after
 * the fork, so the parent keeps its own user and limits. Pipes are to be drained with readAll
 * before waitForChild, since a child blocked on a full pipe never exits. Exit codes 120, 121 and
 * 122 mark a failed redirection, hardship and exec.
 */
#include "tests/reliability/crash_saves/child_process.hpp"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <vector>

namespace reliability {
namespace {

// Smaller than one page of the store's journal, larger than nothing the game writes otherwise.
constexpr rlim_t kFullDiskBytes = 2048;

bool sufferHardship(Hardship hardship) {
    switch (hardship) {
        case Hardship::None:
            return true;
        case Hardship::PlainUser: {
            if (geteuid() != 0) return true;
            const passwd* nobody = getpwnam("nobody");
            // The groups go before the user id: once setuid has given up root, setgroups and
            // setgid would be refused.
            return nobody && setgroups(0, nullptr) == 0 && setgid(nobody->pw_gid) == 0 &&
                   setuid(nobody->pw_uid) == 0;
        }
        case Hardship::FullDisk: {
            // The signal a write past the limit raises keeps its default, which ends the process:
            // the program under test must ignore it itself to fail the write as a full disk does.
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            // Only the soft limit drops; the hard limit stays as getrlimit read it.
            limit.rlim_cur = kFullDiskBytes;
            return setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
    }
    return false;
}

}  // namespace

bool childCanRead(const std::filesystem::path& path, Hardship hardship) {
    const Child child =
        startChild([&](int) { return access(path.c_str(), R_OK | X_OK) == 0 ? 0 : 1; }, hardship);
    close(child.reportFd);
    readAll(child.outputFd);
    close(child.outputFd);
    return waitForChild(child.pid).exitCode == 0;
}

Child startChild(const std::function<int(int)>& body, Hardship hardship,
                 const std::filesystem::path& outputFile) {
    int report[2];
    int output[2] = {-1, -1};
    if (pipe(report) != 0 || (outputFile.empty() && pipe(output) != 0)) return {};
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        close(report[0]);
        // The file is opened before the hardship, so a plain user's child can log where only the
        // parent's user may create files.
        const int out = outputFile.empty()
                            ? output[1]
                            : open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(out, STDERR_FILENO) < 0) _exit(120);
        if (output[0] >= 0) close(output[0]);
        if (!sufferHardship(hardship)) _exit(121);
        _exit(body(report[1]));
    }
    // The parent drops its write ends, or readAll would never see the end of the pipes.
    close(report[1]);
    if (output[1] >= 0) close(output[1]);
    return {pid, report[0], output[0]};
}

int execute(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    // execv does not search PATH, so the first word must be the program's path.
    execv(argv[0], argv.data());
    return 122;
}

Ending waitForChild(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return {};
    // SIGKILL gives killed with signal 0, while SIGSEGV gives not killed with signal 11; exitCode
    // stays -1 in both.
    if (WIFSIGNALED(status))
        return {WTERMSIG(status) == SIGKILL, WTERMSIG(status) == SIGKILL ? 0 : WTERMSIG(status)};
    return {false, 0, WEXITSTATUS(status)};
}

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

}  // namespace reliability
