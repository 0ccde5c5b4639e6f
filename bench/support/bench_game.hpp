#pragma once
// The game as the app runs it headless, for the benchmarks: the app's own services (physics,
// silent recorded audio, input, a preference store in a fresh folder, the UI, the local ads
// service), the recording null renderer where a window would be (or no renderer, as the app
// runs headless), the scene loaded by the same loader, and a fixed frame step of 1/60 s.
//
// Marker systems sit before the physics world, between the other systems and the renderer, and
// after the renderer, and painters sit around the UI's painter, so each frame is cut into the
// shares the frame-cost figure reports.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/command_line.hpp"
#include "app/game_services.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input_pump.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/render_system.hpp"

namespace tb::bench {

// CPU time of the calling thread: what a figure costs when other work shares the machine.
double threadCpuSeconds();
// CPU time of the whole process, every thread of it (a software GL driver's drawing threads).
double processCpuSeconds();

// Seconds of each share of the frames run since the last clear().
struct FrameShares {
    double total = 0;    // pointer routing and the whole scene step
    double cpu = 0;      // the same, in CPU time of the game's thread
    double physics = 0;  // the physics world's steps and its end-of-frame interpolation
    double ui = 0;       // pointer routing and the UI's painting
    double draw = 0;     // render components' contributions, planning and the null renderer
    double upkeep = 0;   // the end-of-frame removals
    // Finer cuts: the components' physics ticks, the physics world's steps alone, and the frame
    // ticks with the scheduled calls, routines and late ticks that follow them.
    double physicsTicks = 0;
    double stepping = 0;
    double frameTicks = 0;
    std::int64_t frames = 0;
    std::int64_t physicsSteps = 0;
    // Component ticks, scheduled calls and routines: whatever the rest leaves.
    double logic() const { return total - physics - ui - draw - upkeep; }
};

class BenchGame {
public:
    struct Setup {
        std::filesystem::path assetsDir;
        std::string scene;  // relative to assetsDir
        std::uint64_t seed = 1;
        PixelSize window{1280, 720};
        // Off: no renderer at all, as `towerbreaker --headless` runs without screenshots.
        bool drawing = true;
        // Makes the renderer at the window's size; unset, the recording null renderer.
        std::function<std::unique_ptr<Renderer>(PixelSize)> renderer;
    };
    // The shipped game: assets/scenes/main.json.
    static Setup shippedGame();

    explicit BenchGame(const Setup& setup);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // Empty when the game loaded; otherwise why not.
    const std::string& error() const { return error_; }

    Scene& scene() { return scene_; }
    PhysicsWorld& physics() { return *scene_.system<PhysicsWorld>(); }
    // Null when the game does not draw.
    Renderer* renderer() { return renderer_; }
    InputPump& input();

    // One frame of 1/60 s: this frame's input, pointer routing, then the scene's step.
    void frame();
    // Frames until `done` holds, at most `limit` of them; whether it held.
    bool runUntil(const std::function<bool()>& done, int limit);
    std::uint64_t framesRun() const { return frames_; }

    // Called each frame before its input is routed: a player's hands.
    void setDriver(std::function<void(BenchGame&)> driver) { driver_ = std::move(driver); }
    // Called just before and just after each of the engine's physics steps.
    void setPhysicsHooks(std::function<void()> before, std::function<void()> after);

    FrameShares& shares() { return shares_; }
    // The shares of the last frame alone.
    const FrameShares& lastFrame() const { return last_; }

private:
    using Clock = std::chrono::steady_clock;
    class Marker;
    // A fresh folder for the save, removed after the scene (and its store) is gone.
    struct DataFolder {
        DataFolder();
        ~DataFolder();
        DataFolder(const DataFolder&) = delete;
        DataFolder& operator=(const DataFolder&) = delete;
        std::filesystem::path path;
    };

    static double since(Clock::time_point t) {
        return std::chrono::duration<double>(Clock::now() - t).count();
    }

    DataFolder dataFolder_;
    Options options_;
    GameServices services_;
    Scene scene_;
    Renderer* renderer_ = nullptr;
    std::string error_;
    std::uint64_t frames_ = 0;
    std::function<void(BenchGame&)> driver_;
    std::function<void()> beforePhysics_, afterPhysics_;
    // Adds to a share of this frame and of the running total.
    void add(double FrameShares::*share, double seconds) {
        shares_.*share += seconds;
        last_.*share += seconds;
    }

    FrameShares shares_, last_;
    Clock::time_point ticksStart_, physicsStart_, frameEndStart_, renderStart_, uiStart_,
        upkeepStart_;
};

}  // namespace tb::bench
