#pragma once
// The towerbreaker executable as a player, a script or a service manager runs it: to its end,
// with what it printed, or started in the background to be signalled or killed on the way.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace reliability {

struct GameRun {
    int exitCode = -1;
    int signal = 0;      // the signal that ended it, or 0
    std::string output;  // standard output and error together
};

// Who runs the game: the superuser writes anywhere, so folders without write permission are
// tried as a plain user.
enum class RunAs { Me, PlainUser };

// `arguments` are shell words; `assets` moves the game's assets folder when given.
GameRun runGame(const std::string& arguments, const std::filesystem::path& assets = {},
                RunAs runAs = RunAs::Me);

// The game started in the background, its output kept in a file, with the signal dispositions
// and limits a shell gives a job of its own (nothing inherited from the test).
class RunningGame {
public:
    // `fileSizeLimit` (bytes) is the ulimit -f of the run; 0 leaves it unlimited.
    explicit RunningGame(const std::vector<std::string>& arguments,
                         const std::filesystem::path& output, long fileSizeLimit = 0);
    ~RunningGame();
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    // Waits (a minute at most) until `ready` holds; false when the run ended or never got there.
    bool waitUntil(const std::function<bool()>& ready) const;
    void signal(int number) const;
    pid_t pid() const { return pid_; }
    // Waits for the end of the run.
    GameRun finish();

private:
    pid_t pid_ = -1;
    std::filesystem::path output_;
};

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};

std::string readBytes(const std::filesystem::path& file);

}  // namespace reliability
