#include "app/game_app.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/assets/asset_validator.hpp"
#include "engine/assets/generated/png_file.hpp"
#include "engine/assets/scene_loader.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_log.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/sdl_input_pump.hpp"
#include "engine/input/sdl_vibration.hpp"
#include "engine/platform/process_signals.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/game_components.hpp"
#include "game/main_scene.hpp"

namespace tb {
namespace {
// Headless runs take a fixed frame time, so they are repeatable and as fast as the machine.
constexpr double kFixedFrame = 1.0 / 60.0;
// A headless run with no limit of its own is the demo: half a minute of game time.
constexpr double kHeadlessDemoSeconds = 30.0;

// Why no screenshot can be written into `folder` (made when missing), or empty. Found at the
// start, so a run that cannot keep its pictures does not play for nothing.
std::string screenshotFolderProblem(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    const std::string start = "towerbreaker: cannot write screenshots into " + folder.string();
    std::error_code error;
    if (fs::exists(folder, error) && !fs::is_directory(folder, error))
        return start + ": it is not a folder";
    fs::create_directories(folder, error);
    if (error) return start + ": " + error.message();
    // Permissions say too little (the superuser, a read-only mount): try a file.
    const fs::path probe = folder / ".towerbreaker-write-test";
    const bool written = static_cast<bool>(std::ofstream(probe, std::ios::binary) << "png");
    fs::remove(probe, error);
    return written ? std::string() : start + ": a file cannot be made there";
}
}  // namespace

// How much of the start-up one turn does: one step of the scene's load (a key of an object, a
// template copy, or a field, which may build a mesh or a picture), one component's Start, or one
// object's renderers, so a turn stays within the browser's frame.
constexpr std::size_t kSceneStepsPerTurn = 1;
constexpr std::size_t kStartsPerTurn = 1;

GameApp::GameApp(Options options, StartMode mode) : options_(std::move(options)) {
    if (options_.headless) log::setQuiet(true);
    log::setVerbose(options_.verbose);
    // The autopilot plays until the campaign is done, a replay until its log ends.
    const bool runsToItsEnd = options_.autopilot || options_.input;
    if (options_.headless && !options_.frames && !options_.seconds && !runsToItsEnd)
        options_.seconds = kHeadlessDemoSeconds;
    if (options_.seed) scene_.random().seed(*options_.seed);
    game::registerGameComponents();
    addStartSteps(mode);
    if (mode == StartMode::AtOnce) {
        startUp_.runToEnd();
        started();
    }
}

GameApp::~GameApp() {
    quit();
}

bool GameApp::startUp(std::chrono::duration<double> budget) {
    if (startUp_.finished()) return true;
    if (!startUp_.run(budget)) return false;
    started();
    return true;
}

void GameApp::started() {
    loader_.reset();
    load_.reset();
    toPrepare_ = {};
    lastFrame_ = std::chrono::steady_clock::now();
    started_ = lastFrame_;
    if (options_.verbose) log::debug("start-up steps:\n" + startUp_.timesReport());
}

void GameApp::addStartSteps(StartMode mode) {
    using Step = StartUp::Step;
    if (options_.screenshotDir) {
        startUp_.add("screenshot folder", [this]() -> Result<Step> {
            if (std::string problem = screenshotFolderProblem(*options_.screenshotDir);
                !problem.empty())
                return fail(std::move(problem));
            return Step::Done;
        });
    }
    addServiceSteps(startUp_, scene_, options_, services_);
    startUp_.add("input", [this]() -> Result<Step> {
        if (services_.window) {
            const PixelSize size = services_.window->drawableSize();
            sdlInput_ = std::make_unique<SdlInputPump>(scene_.system<InputSystem>()->pump(),
                                                       size.width, size.height);
            scene_.system<InputSystem>()->vibration().setOutput(std::make_unique<SdlVibration>());
        }
        InputPump& pump = scene_.system<InputSystem>()->pump();
        if (options_.input) {
            Result<InputLog> parsed = readInputLogFile(*options_.input);
            if (!parsed) return fail("towerbreaker: " + parsed.error());
            replay_.emplace(std::move(parsed).value());
        }
        if (options_.record) {
            // Opened now, so a recording that could not be kept is said before the run, not
            // after; after the replay is read, which may come from the same file.
            recordFile_.open(*options_.record, std::ios::binary | std::ios::trunc);
            if (!recordFile_)
                return fail("towerbreaker: cannot write the input record " +
                            options_.record->string() + ": " + std::strerror(errno));
            pump.startRecording();
        }
        // A replay brings the recorded player's input, so the autopilot stays out of it.
        if (options_.autopilot && !replay_) autopilot_ = std::make_unique<autopilot::Autopilot>();
        if (options_.autopilot || replay_) watch_ = std::make_unique<autopilot::CampaignWatch>();
        return Step::Done;
    });
    // The scene is the longest part: read, built and woken a step at a time.
    startUp_.add(
        "scene",
        [this]() -> Result<Step> {
            if (!load_) {
                needs_ = game::mainSceneNeeds(kMainScene);
                loader_.emplace(services_.assetsDir, services_.resolver, services_.project);
                load_.emplace(loader_->startLoad(scene_, kMainScene, {.needs = &needs_}));
            }
            if (!load_->advance(kSceneStepsPerTurn)) return Step::More;
            const LoadResult loaded = load_->result();
            if (!loaded.ok()) {
                std::string message = "towerbreaker: the game's scene cannot be loaded:\n";
                for (const AssetError& e : loaded.errors)
                    message += "  " + toString(e) + "\n";
                return fail(std::move(message));
            }
            return Step::Done;
        },
        4.0);
    // Every renderer's meshes and pictures, an object a turn.
    startUp_.add(
        "meshes and pictures",
        [this]() -> Result<Step> {
            RenderSystem* render = services_.render;
            if (!render) return Step::Done;
            if (prepared_ == 0 && toPrepare_.empty()) {
                // The settings chose a level as the scene woke; a --graphics flag holds for
                // this run.
                if (options_.graphics) render->renderer().setGraphicsQuality(*options_.graphics);
                toPrepare_ = scene_.ordered();
            }
            if (prepared_ < toPrepare_.size()) render->prepare(*toPrepare_[prepared_++]);
            return prepared_ < toPrepare_.size() ? Step::More : Step::Done;
        },
        4.0);
    // In slices, the components' Start calls too, which the first frame would make all at once
    // otherwise (the browser's longest frame). At once they stay the first frame's, with its
    // clock and after its input, as every recorded run was played.
    if (mode == StartMode::InSlices) {
        startUp_.add(
            "components' start",
            [this]() -> Result<Step> {
                return scene_.startPending(kStartsPerTurn) ? Step::Done : Step::More;
            },
            2.0);
    }
}

double GameApp::nextFrameTime() {
    if (options_.headless || options_.fixedStep || replay_ || options_.record) return kFixedFrame;
    const auto now = std::chrono::steady_clock::now();
    const double dt = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    return dt;
}

bool GameApp::limitReached() const {
    if (options_.frames && frames_ >= static_cast<std::uint64_t>(*options_.frames)) return true;
    if (options_.seconds && scene_.clock().unscaledTime() >= *options_.seconds - kTimeEpsilon)
        return true;
    if (autopilot_ && (autopilot_->gaveUp() || (watch_ && watch_->complete()))) return true;
    // A replay without a limit ends with its log (a recorded run's log ends with its quit).
    if (replay_ && replay_->finished() && !options_.frames && !options_.seconds) return true;
    return false;
}

double GameApp::wallSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void GameApp::feedInput() {
    InputPump& pump = scene_.system<InputSystem>()->pump();
    pump.beginFrame(frames_);
    if (replay_) {
        replay_->feedFrame(pump);
        if (sdlInput_) sdlInput_->pollWindowEvents();
    } else if (sdlInput_) {
        sdlInput_->pollEvents();
    }
    if (autopilot_) autopilot_->drive(scene_, pump);
    // A browser's sound device may open only once the player has touched the game.
    if (pump.state().lastDevice() != InputDevice::None)
        scene_.system<AudioSystem>()->backend().allowDevice();
    if (deliverLifecycle(scene_, pump.lifecycle())) quitting_ = true;
    if (services_.window) {
        const PixelSize size = services_.window->drawableSize();
        sdlInput_->setWindowSize(size.width, size.height);
        if (services_.render && services_.render->renderer().size() != size)
            services_.render->renderer().resize(size);
    }
    scene_.system<UiSystem>()->handlePointers(pump.state().pointerEvents());
}

void GameApp::takeScreenshot() {
    if (!options_.screenshotDir || !services_.render) return;
    if (screenshotsFailed_ || frames_ % static_cast<std::uint64_t>(options_.screenshotEvery) != 0)
        return;
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06llu.png", static_cast<unsigned long long>(frames_));
    const Result<void> written = writePng(services_.render->renderer().readPixels(),
                                          (*options_.screenshotDir / name).string());
    if (written.ok()) return;
    // The folder went away or filled up during the run: said once, not once a frame.
    screenshotsFailed_ = true;
    log::error("screenshot " + std::string(name) + ": " + written.error() +
               "; no more screenshots are written");
}

bool GameApp::frame() {
    // A stop asked for by the system ends the run as a closed window does: quit() saves.
    if (stopRequested()) quitting_ = true;
    if (!ready() || quitting_ || limitReached()) return false;
    feedInput();
    if (quitting_) return false;
    // Without a window only the frames that are written need drawing.
    if (services_.render && !services_.window && options_.screenshotDir)
        services_.render->setDrawing(
            (frames_ + 1) % static_cast<std::uint64_t>(options_.screenshotEvery) == 0);
    scene_.step(nextFrameTime());
    if (watch_) watch_->observe(scene_, frames_);
    ++frames_;
    takeScreenshot();
    return !quitting_ && !limitReached();
}

void GameApp::quit() {
    if (quitDone_ || !ready()) return;
    quitDone_ = true;
    quitting_ = true;
    scene_.broadcastQuit();
    if (options_.record) {
        // The log ends with the quit, at the frame the run stopped, so its replay stops there.
        InputLog recorded = scene_.system<InputSystem>()->pump().recorded();
        if (recorded.empty() || !std::holds_alternative<QuitEvent>(recorded.back().event))
            recorded.push_back({frames_, QuitEvent{}});
        recordFile_ << formatInputLog(recorded);
        recordFile_.close();
        if (!recordFile_)
            log::error("the input record could not be written to " + options_.record->string());
    }
}

int runGame(std::span<const std::string_view> args) {
    // A file-size limit fails the save with its message, as a full disk does; Ctrl-C or a
    // service manager's SIGTERM ends the run with a save, headless too.
    ignoreFileSizeSignal();
    catchStopSignals();
    const CommandLine cl = parseCommandLine(args);
    if (!cl.ok()) {
        std::fprintf(stderr, "%s\n", cl.error.c_str());
        return 2;
    }
    if (cl.options.help) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    if (cl.options.checkAssets) {
        game::registerGameComponents();
        const SceneNeeds needs[] = {game::mainSceneNeeds(kMainScene)};
        return checkAssets(assetsDirectory(), std::cout, needs);
    }
    GameApp app(cl.options);
    if (!app.startError().empty()) {
        std::fprintf(stderr, "%s\n", app.startError().c_str());
        return 2;
    }
    while (app.frame()) {
    }
    app.quit();
    std::printf("towerbreaker: ran %llu frames, %.2f s of game time\n",
                static_cast<unsigned long long>(app.framesRun()), app.scene().clock().time());
    if (const autopilot::CampaignWatch* campaign = app.campaign()) {
        const std::string summary = autopilot::formatSummary(
            campaign->score(), app.framesRun(), app.scene().clock().time(), app.wallSeconds());
        std::fputs(summary.c_str(), stdout);
    }
    return 0;
}

}  // namespace tb
