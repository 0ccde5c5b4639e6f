#include "app/game_services.hpp"

#include <cstdlib>

#include "engine/assets/generated/generated_catalogue.hpp"
#include "engine/assets/generated_asset_kinds.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_audio.hpp"
#include "engine/audio/open_audio.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_system.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/ads/ads_service.hpp"
#include "engine/platform/ads/ads_settings.hpp"
#include "engine/platform/data_paths.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/ui_painter.hpp"
#include "engine/ui/ui_system.hpp"

namespace tb {
namespace {

constexpr PixelSize kWindowSize{1280, 720};
// Screenshots of headless runs are taken at the size the game is authored for.
constexpr PixelSize kShotSize{1920, 1080};

PixelSize sizeAsked(const Options& options, PixelSize otherwise) {
    return options.window ? PixelSize{options.window->first, options.window->second} : otherwise;
}

std::unique_ptr<Renderer> makeRenderer(const Options& options, GameServices& services) {
    std::string error;
    if (!options.headless) {
        services.window =
            AppWindow::open(sizeAsked(options, kWindowSize), options.fullscreen, error);
        if (services.window) {
            if (auto r = GlRenderer::createForWindow(services.window->handle(), error)) return r;
            services.window.reset();
        }
        log::warning("no window (" + error + "); playing without one");
    }
    if (!options.screenshotDir) return nullptr;
    if (auto r = GlRenderer::createOffscreen(sizeAsked(options, kShotSize), error)) return r;
    log::warning("screenshots are off: " + error);
    return nullptr;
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

std::string setUpServices(Scene& scene, const Options& options, GameServices& services) {
    services.assetsDir = assetsDirectory();
    addGeneratedAssets(services.assets);
    addGeneratedAssetKinds(services.resolver, services.assets);

    const LoadedSettings project = loadProjectSettings(services.assetsDir / "project.json");
    if (!project.errors.empty()) {
        std::string message =
            "towerbreaker: the assets in " + services.assetsDir.string() + " cannot be used:\n";
        for (const AssetError& e : project.errors)
            message += "  " + toString(e) + "\n";
        return message;
    }
    services.project = project.settings;

    auto& physics = scene.addSystem(std::make_unique<PhysicsWorld>());
    std::vector<LayerMask> masks;
    for (int layer = 0; layer < ProjectSettings::kLayerCount; ++layer)
        masks.push_back(services.project.collisionMask(layer));
    physics.setLayerCollisionMasks(masks);

    AssetCache& cache = services.assets;
    scene.addSystem(std::make_unique<AudioSystem>(
        makeAudio(options),
        [&cache](std::string_view name) { return cache.get<SoundData>(name); }));
    scene.addSystem(std::make_unique<InputSystem>());
    scene.addSystem(
        std::make_unique<Preferences>(PreferenceStore::open(preferenceStorePath(options.dataDir))));
    scene.addSystem(std::make_unique<UiSystem>(scene));

    AdsSettingsResult ads = readAdsSettings(services.assetsDir / kAdsSettingsFile);
    if (!ads.ok()) log::error(ads.error);
    applyAdsOverrides(
        ads.settings, options.adsGameId, options.adsTestMode,
        AdsFailures{options.adsFail.init, options.adsFail.load, options.adsFail.show});
    addLocalAdsService(scene, ads.settings);

    if (auto renderer = makeRenderer(options, services)) {
        services.render =
            &scene.addSystem(std::make_unique<RenderSystem>(std::move(renderer), cache));
        addUiPainter(*services.render, scene);
    }
    return {};
}

}  // namespace tb
