#pragma once
// One run of the game: the scene, its backends and the frame loop. The loop is a per-frame step
// (frame()) so the desktop calls it in a loop and the browser from its animation frame.
#include <chrono>
#include <memory>

#include "app/command_line.hpp"
#include "engine/core/scene.hpp"

namespace tb {

class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Runs one frame; false once the run is over (a frame or time limit, or the player quit).
    bool frame();
    // Ends the run: every component hears OnApplicationQuit (the game saves there).
    void quit();

    Scene& scene() { return scene_; }
    std::uint64_t framesRun() const { return frames_; }

private:
    double nextFrameTime();
    bool limitReached() const;

    Options options_;
    Scene scene_;
    std::uint64_t frames_ = 0;
    bool quitting_ = false;
    bool quitDone_ = false;
    std::chrono::steady_clock::time_point lastFrame_;
};

// Parses the command line and runs the game to its end; the process exit code.
int runGame(std::span<const std::string_view> args);

}  // namespace tb
