// The browser's entry point: the same run as the desktop's, with the browser driving the frame
// step from its animation frames instead of a loop. Words after '?' in the page's address are
// the command line (index.html passes them), so `index.html?--seed=7` works as on the desktop.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_app.hpp"
#include "engine/platform/lifecycle.hpp"
#include "web/scene_probe.hpp"

namespace {

// How long the last frame steps took, in milliseconds of the page's clock.
class FrameTimes {
public:
    void add(double ms) {
        times_[next_++ % times_.size()] = ms;
        count_ = std::min(count_ + 1, times_.size());
    }
    nlohmann::json summary() const {
        if (count_ == 0) return nullptr;
        std::vector<double> sorted(times_.begin(), times_.begin() + static_cast<long>(count_));
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double t : sorted)
            sum += t;
        return {{"frames", count_},
                {"mean", sum / static_cast<double>(count_)},
                {"median", sorted[count_ / 2]},
                {"max", sorted.back()}};
    }

private:
    std::array<double, 240> times_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

// One run in the page. main() returns while the game goes on, so the run lives on the heap
// until its last frame.
struct WebRun {
    std::unique_ptr<tb::GameApp> app;
    FrameTimes frameTimes;
};

void step(void* data) {
    auto* run = static_cast<WebRun*>(data);
    const double start = emscripten_get_now();
    const bool goesOn = run->app->frame();
    run->frameTimes.add(emscripten_get_now() - start);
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

// A hidden page is the browser's background: the game hears it at once, because the browser
// stops the animation frames (and so the event loop) of a hidden page. pre.js calls this.
extern "C" EMSCRIPTEN_KEEPALIVE void tb_web_background(WebRun* run, int hidden) {
    const tb::LifecycleEvent event =
        hidden ? tb::LifecycleEvent::Pause : tb::LifecycleEvent::Resume;
    tb::deliverLifecycle(run->app->scene(), {&event, 1});
}

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const tb::CommandLine cl = tb::parseCommandLine(args);
    if (!cl.ok()) return failToStart(cl.error);
    auto run = std::make_unique<WebRun>();
    run->app = std::make_unique<tb::GameApp>(cl.options);
    if (const std::string& error = run->app->startError(); !error.empty())
        return failToStart(error);
    EM_ASM({ Module.tbRun = $0; }, run.get());
    // Frame rate 0: one step per animation frame, which the browser pauses on a hidden page.
    emscripten_set_main_loop_arg(step, run.release(), 0, false);
    return 0;
}
