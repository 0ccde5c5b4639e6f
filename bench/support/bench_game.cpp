/*
 * Builds a headless game and times each frame by having callbacks stamp clock members that later
 * callbacks read. Construction order matters: systems are added in the order their callbacks must
 * run, and the scene is loaded once they are all in place. Each frame then lets the driver act,
 * routes pointers and steps the scene, during which the markers and painters add their spans to
 * both the last frame's shares and the running total. A caller must check error() before running
 * frames, since a failed set-up leaves the scene half built.
 */
#include "bench/support/bench_game.hpp"

#include <time.h>

#include <random>

#include "app/game_app.hpp"
#include "engine/assets/scene_loader.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_system.hpp"
#include "engine/ui/ui_painter.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/game_components.hpp"

namespace tb::bench {
namespace {

constexpr double kFrame = 1.0 / 60.0;

double cpuSeconds(clockid_t clock) {
    // Zeroed, so a failed clock_gettime reads as 0 seconds. Only differences between two readings
    // mean anything.
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

double threadCpuSeconds() {
    return cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

double processCpuSeconds() {
    return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

BenchGame::DataFolder::DataFolder() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() /
           ("tb-bench-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path);
}

BenchGame::DataFolder::~DataFolder() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(path, ignored);
}

// A system that only calls back, placed in the list of systems where a cut is wanted.
class BenchGame::Marker : public SceneSystem {
public:
    // Either may stay empty, and that phase is then skipped.
    std::function<void()> atPhysicsStep, atFrameEnd;
    void physicsStep(Scene&, float) override {
        if (atPhysicsStep) atPhysicsStep();
    }
    void frameEnd(Scene&, float) override {
        if (atFrameEnd) atFrameEnd();
    }
};

BenchGame::Setup BenchGame::shippedGame() {
    Setup setup;
    setup.assetsDir = assetsDirectory();
    setup.scene = kMainScene;
    return setup;
}

BenchGame::BenchGame(const Setup& setup) {
    log::setQuiet(true);
    options_.headless = true;
    options_.seed = setup.seed;
    options_.dataDir = dataFolder_.path;
    scene_.random().seed(setup.seed);
    game::registerGameComponents();

    // The components' physics ticks run from the frame's start or the end of the last step to
    // the first marker; the frame ticks from the end of the last step to its frame end.
    auto& first = scene_.addSystem(std::make_unique<Marker>());
    first.atPhysicsStep = [this] {
        // The span closes before the hook runs and physicsStart_ is stamped after it, so the
        // hook's time enters neither physicsTicks nor physics, though it still counts in total.
        add(&FrameShares::physicsTicks, since(ticksStart_));
        if (beforePhysics_) beforePhysics_();
        physicsStart_ = Clock::now();
    };
    first.atFrameEnd = [this] {
        add(&FrameShares::frameTicks, since(ticksStart_));
        frameEndStart_ = Clock::now();
    };
    if (Result<void> ready = setUpServices(scene_, options_, services_); !ready) {
        error_ = ready.error();
        return;
    }
    services_.assetsDir = setup.assetsDir;

    auto& beforeRender = scene_.addSystem(std::make_unique<Marker>());
    beforeRender.atPhysicsStep = [this] {
        const double step = since(physicsStart_);
        add(&FrameShares::physics, step);
        // Stepping is a part of physics, not an addition to it: physics also receives the
        // frame-end span below.
        add(&FrameShares::stepping, step);
        ++shares_.physicsSteps;
        ++last_.physicsSteps;
        if (afterPhysics_) afterPhysics_();
    };
    beforeRender.atFrameEnd = [this] {
        add(&FrameShares::physics, since(frameEndStart_));
        renderStart_ = Clock::now();
    };
    if (setup.drawing) {
        std::unique_ptr<Renderer> renderer = setup.renderer
                                                 ? setup.renderer(setup.window)
                                                 : std::make_unique<NullRenderer>(setup.window);
        if (!renderer) {
            error_ = "no renderer could be made";
            return;
        }
        // Taken before the move. The render system owns the renderer from then on, so this pointer
        // is good only while that system lives.
        renderer_ = renderer.get();
        RenderSystem& render =
            scene_.addSystem(std::make_unique<RenderSystem>(std::move(renderer), services_.assets));
        services_.render = &render;
        render.addPainter([this](RenderFrame&, PixelSize) { uiStart_ = Clock::now(); });
        addUiPainter(render, scene_);
        render.addPainter([this](RenderFrame&, PixelSize) {
            const double paint = since(uiStart_);
            add(&FrameShares::ui, paint);
            // The UI paints inside the render span, so its time is taken out of draw in advance.
            // With 5 ms of rendering, 2 of them UI, draw gets -2 and then +5, leaving 3.
            add(&FrameShares::draw, -paint);
        });
    }
    auto& last = scene_.addSystem(std::make_unique<Marker>());
    // Restarts the tick span after each step, so that a second step in the same frame doesn't
    // count the first one again.
    last.atPhysicsStep = [this] { ticksStart_ = Clock::now(); };
    last.atFrameEnd = [this] {
        add(&FrameShares::draw, since(renderStart_));
        upkeepStart_ = Clock::now();
    };

    SceneLoader loader(setup.assetsDir, services_.resolver, services_.project);
    const LoadResult loaded = loader.loadScene(scene_, setup.scene);
    for (const AssetError& e : loaded.errors)
        error_ += toString(e) + "\n";
    if (services_.render) services_.render->prepare(scene_);
}

BenchGame::~BenchGame() {
    // Runs in the destructor's body, while the services and the save folder still exist.
    scene_.broadcastQuit();
}

InputPump& BenchGame::input() {
    return scene_.system<InputSystem>()->pump();
}

void BenchGame::frame() {
    InputPump& pump = input();
    pump.beginFrame(frames_);
    if (driver_) driver_(*this);
    // Cleared after the driver, which can therefore still read the previous frame's shares; its
    // own time is in no share.
    last_ = {};
    const double cpuStart = threadCpuSeconds();
    const Clock::time_point start = Clock::now();
    scene_.system<UiSystem>()->handlePointers(pump.state().pointerEvents());
    add(&FrameShares::ui, since(start));
    // Needed for frames in which no physics step runs, where no marker would restart the span.
    ticksStart_ = Clock::now();
    scene_.step(kFrame);
    add(&FrameShares::upkeep, since(upkeepStart_));
    add(&FrameShares::total, since(start));
    add(&FrameShares::cpu, threadCpuSeconds() - cpuStart);
    ++shares_.frames;
    last_.frames = 1;
    ++frames_;
}

bool BenchGame::runUntil(const std::function<bool()>& done, int limit) {
    // Tests before each frame and once after the last, so a condition that already holds costs no
    // frames, and a limit of 0 only tests.
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        frame();
    }
    return done();
}

void BenchGame::setPhysicsHooks(std::function<void()> before, std::function<void()> after) {
    // Replaces both hooks at once; an empty function turns its hook off. The markers look them up
    // at each step, so they can change between frames.
    beforePhysics_ = std::move(before);
    afterPhysics_ = std::move(after);
}

}  // namespace tb::bench
