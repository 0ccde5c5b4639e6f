#pragma once
// One run of the game: the scene, its services and the frame loop. The loop is a per-frame step
// (frame()) so the desktop calls it in a loop and the browser from its animation frame.
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot/autopilot.hpp"
#include "app/autopilot/campaign_watch.hpp"
#include "app/command_line.hpp"
#include "app/game_services.hpp"
#include "app/start_up.hpp"
#include "engine/assets/scene_loader.hpp"
#include "engine/assets/scene_needs.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input_pump.hpp"

namespace tb {

class SdlInputPump;

// The scene every run plays, in the assets folder.
inline constexpr const char* kMainScene = "scenes/main.json";

// At once: the whole start-up runs in the constructor (the desktop, headless runs, tests). In
// slices: the constructor only lines up its steps and startUp() runs them a few milliseconds a
// call (the browser, between animation frames, with its loading bar drawn meanwhile).
enum class StartMode { AtOnce, InSlices };

class GameApp {
public:
    explicit GameApp(Options options, StartMode mode = StartMode::AtOnce);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Runs start-up steps for about `budget` (at least one call of one step); true once the
    // start-up is over: ready, or failed with startError().
    bool startUp(std::chrono::duration<double> budget);
    // The start-up is over and nothing failed: frames can run.
    bool ready() const { return startUp_.finished() && !startUp_.failed(); }
    // The share of the start-up done, 0 to 1, for a loading bar.
    double startProgress() const { return startUp_.progress(); }
    // The start-up's steps and how long each took.
    const StartUp& startSteps() const { return startUp_; }
    // Empty while the start-up goes on or the game is ready to run; otherwise why it cannot
    // (the run ends with code 2).
    const std::string& startError() const { return startUp_.error(); }

    // Runs one frame; false once the run is over (a frame or time limit, or the player quit),
    // and while the game is not ready.
    bool frame();
    // Ends the run: every component hears OnApplicationQuit (the game saves there), and a
    // recorded input log is written.
    void quit();

    Scene& scene() { return scene_; }
    GameServices& services() { return services_; }
    std::uint64_t framesRun() const { return frames_; }
    // The score of an autopilot run or a replay; null for other runs.
    const autopilot::CampaignWatch* campaign() const { return watch_.get(); }
    // Wall-clock seconds since the game was ready to run.
    double wallSeconds() const;

private:
    void addStartSteps(StartMode mode);
    void started();
    double nextFrameTime();
    bool limitReached() const;
    void feedInput();
    void takeScreenshot();

    Options options_;
    GameServices services_;
    Scene scene_;
    std::unique_ptr<SdlInputPump> sdlInput_;
    std::optional<InputReplay> replay_;
    std::unique_ptr<autopilot::Autopilot> autopilot_;
    std::unique_ptr<autopilot::CampaignWatch> watch_;
    StartUp startUp_;
    SceneNeeds needs_;
    std::optional<SceneLoader> loader_;  // while the scene loads
    std::optional<SceneLoad> load_;
    std::vector<SceneObject*> toPrepare_;  // objects whose renderers are prepared yet
    std::size_t prepared_ = 0;
    std::ofstream recordFile_;  // open from the start of a recorded run to its quit
    bool screenshotsFailed_ = false;
    std::uint64_t frames_ = 0;
    bool quitting_ = false;
    bool quitDone_ = false;
    std::chrono::steady_clock::time_point lastFrame_;
    std::chrono::steady_clock::time_point started_;
};

// Parses the command line and runs the game to its end; the process exit code.
int runGame(std::span<const std::string_view> args);

}  // namespace tb
