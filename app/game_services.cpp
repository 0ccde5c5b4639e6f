#include "app/game_services.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/ads_service.hpp"
#include "engine/ads/ads_settings.hpp"
#include "engine/assets/generated/generated_catalogue.hpp"
#include "engine/assets/generated_asset_kinds.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_audio.hpp"
#include "engine/audio/open_audio.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_system.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/data_paths.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/sdl_gl_context.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/ui_painter.hpp"
#include "engine/ui/ui_system.hpp"

namespace tb {
namespace {

constexpr PixelSize kWindowSize{1280, 720};
// Screenshots of headless runs are taken at the size the game is authored for, or at
// $TB_SHOT_SIZE ("844x390"), so phone shapes can be pictured without a window.
PixelSize shotSize() {
    constexpr PixelSize kAuthored{1920, 1080};
    const char* text = std::getenv("TB_SHOT_SIZE");
    if (!text || !*text) return kAuthored;
    int width = 0, height = 0;
    char tail = 0;
    if (std::sscanf(text, "%dx%d%c", &width, &height, &tail) != 2 || width < 16 || height < 16 ||
        width > 8192 || height > 8192) {
        log::warning(std::string("TB_SHOT_SIZE needs WIDTHxHEIGHT from 16 to 8192, got '") + text +
                     "'; screenshots are 1920x1080");
        return kAuthored;
    }
    return {width, height};
}

PixelSize sizeAsked(const Options& options, PixelSize otherwise) {
    return options.window ? PixelSize{options.window->first, options.window->second} : otherwise;
}

void playWithoutWindow(GameServices& services, const std::string& error) {
    services.window.reset();
    log::warning("no window (" + error + "); playing without one");
}

// The window and its GL context, unless headless; a run without them plays on.
std::unique_ptr<SdlGlContext> openWindow(const Options& options, GameServices& services) {
    if (options.headless) return nullptr;
    Result<std::unique_ptr<SdlWindow>> window =
        SdlWindow::open(sizeAsked(options, kWindowSize), options.fullscreen);
    if (!window) {
        playWithoutWindow(services, window.error());
        return nullptr;
    }
    services.window = std::move(*window);
    Result<std::unique_ptr<SdlGlContext>> context = SdlGlContext::forWindow(*services.window);
    if (context) return std::move(*context);
    playWithoutWindow(services, context.error());
    return nullptr;
}

// The renderer on the window's context, or offscreen for screenshots without a window.
std::unique_ptr<Renderer> makeRenderer(const Options& options, GameServices& services,
                                       std::unique_ptr<SdlGlContext> context) {
    const GlRendererSettings settings{options.graphics.value_or(defaultGraphicsQuality())};
    if (context) {
        auto drawn = GlRenderer::createForContext(std::move(context), settings);
        if (drawn) return std::move(*drawn);
        playWithoutWindow(services, drawn.error());
    }
    if (!options.screenshotDir) return nullptr;
    auto offscreen = GlRenderer::createOffscreen(sizeAsked(options, shotSize()), settings);
    if (offscreen) return std::move(*offscreen);
    log::warning("screenshots are off: " + offscreen.error());
    return nullptr;
}

// The player's store: read and written by this run, or only read when another running copy of
// the game holds the data folder (a headless run then does not start: the message comes back).
Result<PreferenceStore> openStore(const Options& options, GameServices& services) {
    const std::filesystem::path folder = dataDirectory(options.dataDir);
    services.folderLock = DataFolderLock::take(folder);
    const std::filesystem::path file = preferenceStorePath(options.dataDir);
    if (services.folderLock->state() != DataFolderLock::State::HeldElsewhere)
        return PreferenceStore::open(file);
    const std::string running =
        "the game is already running with the data folder '" + folder.string() + "'";
    if (options.headless) return fail("towerbreaker: " + running);
    log::error(running + "; this copy plays without saving");
    return PreferenceStore::openReadOnly(file, "the game is already running with this data folder");
}

// The music is the longest thing the start-up makes (over a second of a phone browser's main
// thread): it is rendered and converted for the device a little each frame, the menu's piece
// first, and its sources start playing when it is ready. The slice is small beside the frame's
// own work, so a phone's frame with it stays a short task for the browser.
constexpr double kMusicSecondsPerFrame = 0.0015;

void addMusicInSlices(AudioSystem& audio) {
    std::vector<AudioSystem::SlicedPiece> pieces;
    for (const MusicPiece& piece : musicPieces())
        pieces.push_back({piece.name, piece.recipe});
    audio.renderInSlices(std::move(pieces), kMusicSecondsPerFrame);
}

// The generated sounds that are not long pieces made between frames.
std::vector<std::string> effectNames(const AssetCache& assets) {
    std::vector<std::string> names = assets.names<SoundData>();
    std::erase_if(names, [](const std::string& name) {
        const auto pieces = musicPieces();
        return std::any_of(pieces.begin(), pieces.end(),
                           [&name](const MusicPiece& piece) { return name == piece.name; });
    });
    return names;
}

std::unique_ptr<AudioBackend> makeAudio(const Options& options) {
    if (options.headless) return std::make_unique<NullAudio>();
    return openAudioOrSilent(false);
}

}  // namespace

std::filesystem::path assetsDirectory() {
    if (const char* dir = std::getenv("TB_ASSET_DIR"); dir && *dir) return dir;
    return TB_ASSET_DIR;
}

void addServiceSteps(StartUp& startUp, Scene& scene, const Options& options,
                     GameServices& services) {
    using Step = StartUp::Step;
    // The store is opened with the settings, before the systems, and handed to its system later.
    auto store = std::make_shared<std::optional<PreferenceStore>>();
    // Each its own step: the saved progress's database costs the most the first time, while the
    // browser compiles its code, and should not come on top of the others.
    startUp.add("generated assets", [&services]() -> Result<Step> {
        addGeneratedAssets(services.assets);
        addGeneratedAssetKinds(services.resolver, services.assets);
        return Step::Done;
    });
    startUp.add("project settings", [&services]() -> Result<Step> {
        services.assetsDir = assetsDirectory();
        const LoadedSettings project = loadProjectSettings(services.assetsDir / "project.json");
        if (!project.errors.empty()) {
            std::string message =
                "towerbreaker: the assets in " + services.assetsDir.string() + " cannot be used:\n";
            for (const AssetError& e : project.errors)
                message += "  " + toString(e) + "\n";
            return fail(std::move(message));
        }
        services.project = project.settings;
        return Step::Done;
    });
    startUp.add("saved progress", [&services, &options, store]() -> Result<Step> {
        Result<PreferenceStore> opened = openStore(options, services);
        if (!opened) return opened.failure();
        store->emplace(std::move(*opened));
        return Step::Done;
    });
    startUp.add("physics", [&scene, &services]() -> Result<Step> {
        auto& physics = scene.addSystem(std::make_unique<PhysicsWorld>());
        std::vector<LayerMask> masks;
        for (int layer = 0; layer < ProjectSettings::kLayerCount; ++layer)
            masks.push_back(services.project.collisionMask(layer));
        physics.setLayerCollisionMasks(masks);
        return Step::Done;
    });
    startUp.add("sound device", [&scene, &services, &options]() -> Result<Step> {
        AssetCache& cache = services.assets;
        auto& audio = scene.addSystem(std::make_unique<AudioSystem>(
            makeAudio(options),
            [&cache](std::string_view name) { return cache.get<SoundData>(name); },
            [&cache](std::string_view name) { return cache.get<SoundLength>(name); }));
        addMusicInSlices(audio);
        return Step::Done;
    });
    // The sound effects, one a turn; otherwise the first frame makes them all, as the sound
    // settings set their sources' volumes. A device that plays nothing needs none made.
    startUp.add(
        "sound effects",
        [&scene, &services, names = std::vector<std::string>(),
         made = std::size_t{0}]() mutable -> Result<Step> {
            AudioSystem& audio = *scene.system<AudioSystem>();
            if (!audio.backend().playsSamples()) return Step::Done;
            if (made == 0 && names.empty()) names = effectNames(services.assets);
            if (made < names.size()) audio.clip(names[made++]);
            return made < names.size() ? Step::More : Step::Done;
        },
        2.0);
    startUp.add("input, preferences, ads", [&scene, &services, &options, store]() -> Result<Step> {
        scene.addSystem(std::make_unique<InputSystem>());
        scene.addSystem(std::make_unique<Preferences>(std::move(**store)));
        store->reset();
        scene.addSystem(std::make_unique<UiSystem>(scene));
        // Broken ads settings are said once, and the game runs on the defaults.
        Result<AdsSettings> read = readAdsSettings(services.assetsDir / kAdsSettingsFile);
        if (!read.ok()) log::error(read.error());
        AdsSettings ads = read ? std::move(*read) : AdsSettings{};
        applyAdsOverrides(
            ads, options.adsGameId, options.adsTestMode,
            AdsFailures{options.adsFail.init, options.adsFail.load, options.adsFail.show});
        addLocalAdsService(scene, ads);
        return Step::Done;
    });
    // The window's GL context and the renderer are turns of their own: each is a long wait in
    // the browser.
    auto context = std::make_shared<std::unique_ptr<SdlGlContext>>();
    startUp.add("window", [&services, &options, context]() -> Result<Step> {
        *context = openWindow(options, services);
        return Step::Done;
    });
    startUp.add("graphics", [&scene, &services, &options, context]() -> Result<Step> {
        if (auto renderer = makeRenderer(options, services, std::move(*context))) {
            services.render = &scene.addSystem(
                std::make_unique<RenderSystem>(std::move(renderer), services.assets));
            addUiPainter(*services.render, scene);
        }
        return Step::Done;
    });
}

Result<void> setUpServices(Scene& scene, const Options& options, GameServices& services) {
    StartUp startUp;
    addServiceSteps(startUp, scene, options, services);
    startUp.runToEnd();
    if (startUp.failed()) return fail(startUp.error());
    return {};
}

}  // namespace tb
