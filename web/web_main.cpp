// The browser's entry point: the same run as the desktop's, with the browser driving the frame
// step from its animation frames instead of a loop. Words after '?' in the page's address are
// the command line (index.html passes them), so `index.html?--seed=7` works as on the desktop.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "app/game_app.hpp"
#include "web/scene_probe.hpp"

// The page's window on the running game (Module.tbProbe() in pre.js): a JSON text in memory
// the caller frees.
extern "C" EMSCRIPTEN_KEEPALIVE char* tb_web_probe(tb::GameApp* app) {
    const tb::AppWindow* window = app->services().window.get();
    const std::string json =
        tb::probeScene(app->scene(), window ? window->drawableSize() : tb::PixelSize{});
    char* copy = static_cast<char*>(std::malloc(json.size() + 1));
    if (copy) std::memcpy(copy, json.c_str(), json.size() + 1);
    return copy;
}

namespace {

void step(void* run) {
    auto* app = static_cast<tb::GameApp*>(run);
    if (app->frame()) return;
    // The run is over (a frame limit or the player quit): save, stop the frames, let go.
    emscripten_cancel_main_loop();
    std::unique_ptr<tb::GameApp> ending(app);
    ending->quit();
    std::printf("towerbreaker: ran %llu frames\n",
                static_cast<unsigned long long>(ending->framesRun()));
    EM_ASM({
        Module.tbRun = 0;
        if (Module.onGameEnded) Module.onGameEnded();
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const tb::CommandLine cl = tb::parseCommandLine(args);
    if (!cl.ok()) {
        std::fprintf(stderr, "error: %s\n", cl.error.c_str());
        return 2;
    }
    auto app = std::make_unique<tb::GameApp>(cl.options);
    if (!app->startError().empty()) {
        std::fprintf(stderr, "error: %s\n", app->startError().c_str());
        EM_ASM(
            {
                if (Module.onGameFailed) Module.onGameFailed(UTF8ToString($0));
            },
            app->startError().c_str());
        return 2;
    }
    // main returns while the game goes on, so the run lives on the heap; step() ends it.
    // Frame rate 0: one step per animation frame, which the browser pauses on a hidden page.
    EM_ASM({ Module.tbRun = $0; }, app.get());
    emscripten_set_main_loop_arg(step, app.release(), 0, false);
    return 0;
}
