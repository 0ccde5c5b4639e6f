#include "app/game_app.hpp"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/platform/data_paths.hpp"
#include "engine/platform/preferences.hpp"

namespace tb {
namespace {
// Headless runs take a fixed frame time, so they are repeatable and as fast as the machine.
constexpr double kHeadlessFrame = 1.0 / 60.0;

// A headless run with no limit of its own is the demo: half a minute of game time.
constexpr double kHeadlessDemoSeconds = 30.0;
}  // namespace

GameApp::GameApp(Options options) : options_(std::move(options)) {
    if (options_.headless) log::setQuiet(true);
    if (options_.headless && !options_.frames && !options_.seconds) options_.seconds = kHeadlessDemoSeconds;
    if (options_.seed) scene_.random().seed(*options_.seed);
    scene_.addSystem(std::make_unique<Preferences>(
        PreferenceStore::open(preferenceStorePath(options_.dataDir))));
    lastFrame_ = std::chrono::steady_clock::now();
}

GameApp::~GameApp() {
    quit();
}

double GameApp::nextFrameTime() {
    if (options_.headless || options_.fixedStep) return kHeadlessFrame;
    const auto now = std::chrono::steady_clock::now();
    const double dt = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    return dt;
}

bool GameApp::limitReached() const {
    if (options_.frames && frames_ >= static_cast<std::uint64_t>(*options_.frames)) return true;
    if (options_.seconds && scene_.clock().unscaledTime() >= *options_.seconds - kTimeEpsilon)
        return true;
    return false;
}

bool GameApp::frame() {
    if (quitting_ || limitReached()) return false;
    scene_.step(nextFrameTime());
    ++frames_;
    return !limitReached();
}

void GameApp::quit() {
    if (quitDone_) return;
    quitDone_ = true;
    quitting_ = true;
    scene_.broadcastQuit();
}

int runGame(std::span<const std::string_view> args) {
    const CommandLine cl = parseCommandLine(args);
    if (!cl.ok()) {
        std::fprintf(stderr, "%s\n", cl.error.c_str());
        return 2;
    }
    if (cl.options.help) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    GameApp app(cl.options);
    while (app.frame()) {
    }
    app.quit();
    std::printf("towerbreaker: ran %llu frames, %.2f s of game time\n",
                static_cast<unsigned long long>(app.framesRun()), app.scene().clock().time());
    return 0;
}

}  // namespace tb
