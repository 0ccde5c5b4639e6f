// The browser's entry point: the same run as the desktop's, with the browser driving the frame
// step from its animation frames instead of a loop. Words after '?' in the page's address are
// the command line (index.html passes them), so `index.html?--seed=7` works as on the desktop.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_app.hpp"
#include "engine/input/input_system.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/lifecycle.hpp"
#include "engine/render/held_redraw.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/ui_system.hpp"
#include "web/scene_probe.hpp"

namespace {

// How long the frame steps since the last clear took, in milliseconds of the page's clock, and
// where the time went: the components' ticks with the calls and routines (logic), the physics
// world, the UI's pointer routing and the render system (drawing planned and handed to WebGL, the
// overlay's painting with it). The sums cover every frame since the clear, so a span of play of
// any length is measured whole; the median and the slowest come from the last frames.
class FrameTimes {
public:
    struct Frame {
        double whole = 0, logic = 0, physics = 0, ui = 0, draw = 0;
        double gameSeconds = 0;  // of game time the frame stepped
    };
    void add(const Frame& frame) {
        recent_[next_++ % recent_.size()] = frame.whole;
        sum_.whole += frame.whole, sum_.logic += frame.logic, sum_.physics += frame.physics;
        sum_.ui += frame.ui, sum_.draw += frame.draw;
        sum_.gameSeconds += frame.gameSeconds;
        ++count_;
    }
    nlohmann::json summary() const {
        if (count_ == 0) return nullptr;
        std::vector<double> sorted(recent_.begin(),
                                   recent_.begin() + std::min(count_, recent_.size()));
        std::sort(sorted.begin(), sorted.end());
        const double n = static_cast<double>(count_);
        // A slow page's frame steps several physics steps of game time at once: per 1/60 s of
        // game time, the logic and physics compare with a native frame of one step.
        const double sixtieths = sum_.gameSeconds * 60.0;
        const auto perSixtieth = [&](double ms) -> nlohmann::json {
            if (sixtieths <= 0) return nullptr;
            return ms / sixtieths;
        };
        return {{"frames", count_},
                {"mean", sum_.whole / n},
                {"median", sorted[sorted.size() / 2]},
                {"max", sorted.back()},
                {"logic", sum_.logic / n},
                {"physics", sum_.physics / n},
                {"ui", sum_.ui / n},
                {"draw", sum_.draw / n},
                {"gameSeconds", sum_.gameSeconds / n},
                {"logicPerSixtieth", perSixtieth(sum_.logic)},
                {"physicsPerSixtieth", perSixtieth(sum_.physics)}};
    }

    void clear() {
        sum_ = {};
        next_ = count_ = 0;
    }

private:
    Frame sum_;
    std::array<double, 240> recent_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

// One run in the page. main() returns while the game goes on, so the run lives on the heap
// until its last frame.
struct WebRun {
    std::unique_ptr<tb::GameApp> app;
    FrameTimes frameTimes;
    tb::HeldRedraw heldRedraw;
    tb::PixelSize lastSize;
};

// Held frames are drawn only after a change (engine/render/held_redraw.hpp): the browser's main
// thread waits for each drawn frame of a slow GPU, the same picture again included.
void chooseNextDrawing(WebRun& run) {
    tb::Scene& scene = run.app->scene();
    tb::RenderSystem* render = run.app->services().render;
    if (!render) return;
    const tb::PixelSize size = render->renderer().size();
    const bool changed =
        scene.system<tb::InputSystem>()->pump().eventsThisFrame() > 0 || size != run.lastSize;
    run.lastSize = size;
    render->setDrawing(run.heldRedraw.afterFrame(scene.clock().held(), changed));
}

FrameTimes::Frame lastSplit(const tb::Scene& scene, double wholeMs, double gameSeconds) {
    constexpr double kMs = 1e3;
    return {.whole = wholeMs,
            .logic = scene.lastTicksSeconds() * kMs,
            .physics = scene.lastSystemSeconds<tb::PhysicsWorld>() * kMs,
            .ui = scene.lastSystemSeconds<tb::UiSystem>() * kMs,
            .draw = scene.lastSystemSeconds<tb::RenderSystem>() * kMs,
            .gameSeconds = gameSeconds};
}

// The game's start-up runs this long in each animation frame, so the page draws its loading bar
// between the slices: with a phone's slower processor a slice stays a short task.
constexpr std::chrono::duration<double> kStartSliceBudget = std::chrono::milliseconds(3);

// A run that cannot start says why in the log and on the page.
int failToStart(const std::string& error) {
    std::fprintf(stderr, "error: %s\n", error.c_str());
    EM_ASM(
        {
            if (Module.onGameFailed) Module.onGameFailed(UTF8ToString($0));
        },
        error.c_str());
    return 2;
}

// One slice of the start-up, the loading bar shown after it. Once it is over, the game's first
// frame comes on the next animation frame; a start-up that failed leaves its message on the page.
void startSlice(WebRun* run) {
    tb::GameApp& app = *run->app;
    if (!app.startUp(kStartSliceBudget)) {
        EM_ASM(
            {
                if (Module.onStartProgress) Module.onStartProgress($0);
            },
            app.startProgress());
        return;
    }
    std::fputs(("start-up steps:\n" + app.startSteps().timesReport()).c_str(), stderr);
    if (!app.ready()) {
        failToStart(app.startError());
        emscripten_cancel_main_loop();
        const std::unique_ptr<WebRun> ending(run);  // the run is over before it began
        return;
    }
    app.scene().keepStepTimes(true);
    EM_ASM(
        {
            Module.tbRun = $0;
            if (Module.onGameStarted) Module.onGameStarted();
        },
        run);
}

void step(void* data) {
    auto* run = static_cast<WebRun*>(data);
    if (!run->app->ready()) return startSlice(run);
    const double start = emscripten_get_now();
    const double gameStart = run->app->scene().clock().time();
    const bool goesOn = run->app->frame();
    const double end = emscripten_get_now();
    // The page's clock starts at the navigation: the first frame's end is the wait to see one.
    if (run->app->framesRun() == 1) EM_ASM({ Module.tbFirstFrameMs = $0; }, end);
    run->frameTimes.add(
        lastSplit(run->app->scene(), end - start, run->app->scene().clock().time() - gameStart));
    chooseNextDrawing(*run);
    if (goesOn) return;
    // The run is over (a frame limit or the player quit): save, stop the frames, let go.
    emscripten_cancel_main_loop();
    const std::unique_ptr<WebRun> ending(run);
    ending->app->quit();
    std::printf("towerbreaker: ran %llu frames\n",
                static_cast<unsigned long long>(ending->app->framesRun()));
    EM_ASM({
        Module.tbRun = 0;
        if (Module.onGameEnded) Module.onGameEnded();
    });
}

}  // namespace

// The page's window on the running game (Module.tbProbe in pre.js): JSON in memory the caller
// frees. `keys` names the preference keys to read, separated by commas.
extern "C" EMSCRIPTEN_KEEPALIVE char* tb_web_probe(WebRun* run, const char* keys) {
    std::vector<std::string_view> wanted;
    for (std::string_view rest = keys ? keys : ""; !rest.empty();) {
        const std::size_t comma = rest.find(',');
        if (comma != 0) wanted.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    nlohmann::json probe = tb::probeScene(run->app->scene(), wanted);
    probe["frameMs"] = run->frameTimes.summary();
    const std::string json = probe.dump();
    char* copy = static_cast<char*>(std::malloc(json.size() + 1));
    if (copy) std::memcpy(copy, json.c_str(), json.size() + 1);
    return copy;
}

// Starts the frame figures of the probe afresh (a measurement of the frames from now on).
extern "C" EMSCRIPTEN_KEEPALIVE void tb_web_reset_frame_times(WebRun* run) {
    run->frameTimes.clear();
}

// A hidden page is the browser's background: the game hears it at once, because the browser
// stops the animation frames (and so the event loop) of a hidden page. pre.js calls this.
extern "C" EMSCRIPTEN_KEEPALIVE void tb_web_background(WebRun* run, int hidden) {
    const tb::LifecycleEvent event =
        hidden ? tb::LifecycleEvent::Pause : tb::LifecycleEvent::Resume;
    tb::deliverLifecycle(run->app->scene(), {&event, 1});
}

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const tb::CommandLine cl = tb::parseCommandLine(args);
    if (!cl.ok()) return failToStart(cl.error);
    auto run = std::make_unique<WebRun>();
    // The start-up runs in slices from the first animation frame on (step()).
    run->app = std::make_unique<tb::GameApp>(cl.options, tb::StartMode::InSlices);
    // Frame rate 0: one step per animation frame, which the browser pauses on a hidden page.
    emscripten_set_main_loop_arg(step, run.release(), 0, false);
    return 0;
}
