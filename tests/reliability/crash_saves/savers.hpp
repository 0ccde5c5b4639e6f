#pragma once
// The programs the crash harness kills while they save: the game's save path on the flow test
// scene, and the game itself, pausing every other frame or played by its autopilot.
#include <filesystem>
#include <string>
#include <utility>

namespace reliability {

// A saver: how to start it, how long to wait before killing it, and whether it reports its
// saves (so the store can be held to the last one).
class Saver {
public:
    virtual ~Saver() = default;
    virtual std::string name() const = 0;
    // body of a child that saves into `folder` until killed (saves == 0) or `saves` times.
    virtual int run(const std::filesystem::path& folder, int reportFd, int saves) const = 0;
    // The longest wait before the kill, in microseconds, counted from the first report (or from
    // the start, for a saver that reports nothing).
    virtual int maxDelayMicroseconds() const = 0;
    virtual bool reportsSaves() const = 0;
};

class SavePathSaver : public Saver {
public:
    explicit SavePathSaver(std::filesystem::path tmp) : tmp_(std::move(tmp)) {}
    std::string name() const override { return "save path (SaveController, flow test scene)"; }
    int run(const std::filesystem::path& folder, int reportFd, int saves) const override;
    int maxDelayMicroseconds() const override;
    bool reportsSaves() const override { return true; }

private:
    std::filesystem::path tmp_;
};

// How the game is made to save while it runs.
enum class GamePlay {
    // A recorded input that loses and regains focus every other frame: each loss saves.
    Pausing,
    // The autopilot plays the campaign, saving after purchases and at each return to the garage.
    Autopilot,
};

class GameSaver : public Saver {
public:
    GameSaver(std::filesystem::path program, GamePlay play, std::filesystem::path input,
              int maxDelay)
        : program_(std::move(program)),
          play_(play),
          input_(std::move(input)),
          maxDelay_(maxDelay) {}
    std::string name() const override;
    int run(const std::filesystem::path& folder, int reportFd, int saves) const override;
    int maxDelayMicroseconds() const override { return maxDelay_; }
    bool reportsSaves() const override { return false; }

private:
    std::filesystem::path program_;
    GamePlay play_;
    std::filesystem::path input_;
    int maxDelay_;
};

// Writes the recorded input of the pausing game.
void writePausingInput(const std::filesystem::path& file);

// One run of a saver left to its end: whether it saved, and how long it took.
struct ProbeRun {
    bool saved = false;
    int microseconds = 0;
};

ProbeRun probeRun(const Saver& saver, const std::filesystem::path& folder, int saves);

// Whether the game's usage text offers the autopilot.
bool listsAutopilot(const std::filesystem::path& program);

}  // namespace reliability
