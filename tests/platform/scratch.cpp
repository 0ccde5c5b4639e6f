/*
 * Gives the platform tests a throwaway folder, a way to run checks in a forked child, and a raw
 * file reader. The child's findings come back as text over a pipe, and the parent adds a line of
 * its own when the child dies of a signal or exits with a code other than 0.
 */
#include "tests/platform/scratch.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tb::test {
namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "towerbreaker-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temp folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // Tests take permissions away; give them back so everything can be removed.
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(path_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // Access comes back before increment opens the folder, so the walk can go down into one
        // that a test locked.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string complaintsFromChild(const std::function<std::string()>& body) {
    int channel[2];
    if (pipe(channel) != 0) return "cannot create a pipe";
    const pid_t child = fork();
    if (child < 0) return "cannot fork";
    if (child == 0) {
        close(channel[0]);
        const std::string complaints = body();
        const bool sent = write(channel[1], complaints.data(), complaints.size()) ==
                          static_cast<ssize_t>(complaints.size());
        // _exit skips the exit handlers and stream buffers the child inherited from the test
        // program.
        _exit(sent ? 0 : 1);
    }
    // With the parent's own write end open, read would never report the end.
    close(channel[1]);
    std::string complaints;
    char buffer[512];
    ssize_t got;
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0)
        complaints.append(buffer, got);
    close(channel[0]);
    int status = 0;
    // Waiting comes after reading: a child blocked on a full pipe would never exit.
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        complaints += "child died of signal " + std::to_string(WTERMSIG(status));
    else if (WEXITSTATUS(status) != 0)
        complaints += "child could not report";
    return complaints;
}

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tb::test
