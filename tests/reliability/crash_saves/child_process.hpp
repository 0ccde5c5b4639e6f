#pragma once
// Child processes of the crash harness: a run of the game (or of its save path) under the
// conditions a phone can put it in, killed or left to finish.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace reliability {

enum class Hardship {
    None,
    // The child runs as a plain user (the superuser writes anywhere), so a folder without
    // write permission stays unwritable for it.
    PlainUser,
    // Files may not grow past a few kilobytes, as on a full disk; writes past that fail.
    FullDisk,
};

struct Child {
    pid_t pid = -1;
    int reportFd = -1;  // read end of what the child writes to the fd handed to its body
    int outputFd = -1;  // read end of its standard output and error, when not sent to a file
};

// Runs body(reportFd) in a forked child; its return value is the child's exit code. Standard
// output and error go to `outputFile`, or to Child::outputFd when the path is empty.
Child startChild(const std::function<int(int reportFd)>& body, Hardship hardship,
                 const std::filesystem::path& outputFile = {});

// Whether a child under `hardship` can still read `path` (a plain user may not enter a checkout
// that only its owner can).
bool childCanRead(const std::filesystem::path& path, Hardship hardship);

// Replaces the child with another program (for use inside a body); returns only on failure.
int execute(const std::vector<std::string>& command);

struct Ending {
    bool killed = false;  // by SIGKILL
    int signal = 0;       // another signal that ended it, or 0
    int exitCode = -1;    // when it exited
};
Ending waitForChild(pid_t pid);

// Everything a child writes to fd until it closes it.
std::string readAll(int fd);

}  // namespace reliability
