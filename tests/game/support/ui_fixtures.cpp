/*
 * Loads the menu fixture or the game's own scene into a given scene and cache, reporting problems
 * as text so that callers without a GameWorld can use it too. MenuWorld adds the local ads service
 * to the headless world, turns those problems into test failures, and finds and taps controls by
 * path. Booting goes in a fixed order: saved values, scene, first frame.
 */
#include "tests/game/support/ui_fixtures.hpp"

#include <filesystem>
#include <stdexcept>

#include "engine/ads/ads_service.hpp"
#include "engine/assets/generated_asset_kinds.hpp"
#include "engine/assets/json_file.hpp"
#include "engine/assets/project_settings.hpp"
#include "engine/assets/scene_loader.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/ui/AdsManager.hpp"
#include "tests/game/support/fixture_files.hpp"

namespace game::testing {

tb::AdsSettings gameAdsSettings() {
    tb::Result<tb::AdsSettings> read = tb::readAdsSettings(gameAssetFolder() / tb::kAdsSettingsFile);
    // Settings that cannot be read throw, so no caller goes on with defaults.
    if (!read.ok()) throw std::runtime_error(read.error());
    return std::move(read).value();
}

namespace {

tb::SceneLoader gameLoader(tb::AssetCache& assets) {
    return tb::SceneLoader(gameAssetFolder(), generatedKindsResolver(assets),
                           tb::loadProjectSettings(gameAssetFolder() / "project.json").settings);
}

std::string problemsOf(const tb::LoadResult& result) {
    std::string problems;
    for (const tb::AssetError& e : result.errors)
        problems += tb::toString(e) + "\n";
    return problems;
}

}  // namespace

std::string loadMenuScene(tb::Scene& scene, tb::AssetCache& assets, const std::string& file) {
    tb::AssetErrors errors;
    const std::optional<tb::Json> doc =
        tb::valueOrReport(tb::readJsonFile(fixtureFolder("ui") / file), file, errors);
    if (!doc) return "cannot read " + file;
    // The scene text comes from the fixture folder, but the loader is rooted in the game's assets,
    // so the templates it names are the shipped ones.
    return problemsOf(gameLoader(assets).loadSceneText(scene, doc->dump(), file));
}

std::string loadGameScene(tb::Scene& scene, tb::AssetCache& assets) {
    return problemsOf(gameLoader(assets).loadScene(scene, "scenes/main.json"));
}

MenuWorld::MenuWorld() {
    tb::AdsSettings settings = gameAdsSettings();
    // The SDK is given the settings before they are moved into the service below; swapping the two
    // would hand it a moved-from value.
    auto sdk = std::make_unique<tb::LocalAdsSdk>(settings,
                                                 tb::LocalAdsSdk::Delays{kInitAnswer, kLoadAnswer});
    // Kept for ads(); the service owns the SDK from the next statement on, so the pointer is good
    // only while the scene lives.
    ads_ = sdk.get();
    scene().addSystem(std::make_unique<tb::AdsService>(std::move(sdk), std::move(settings)));
}

MenuWorld::~MenuWorld() = default;

void MenuWorld::writeSaved(std::initializer_list<std::pair<std::string_view, int>> saved) {
    // With nothing to save, the store is not touched.
    if (saved.size() == 0) return;
    std::vector<tb::PreferenceEntry> entries;
    for (const auto& [key, value] : saved)
        entries.push_back({key, value});
    if (const tb::Result<void> written = store().writeAll(entries); !written.ok())
        fail(written.error());
}

void MenuWorld::bootGame(std::initializer_list<std::pair<std::string_view, int>> saved) {
    writeSaved(saved);
    // This is the inherited member, not the free function above: it also sets the collision masks
    // and fails the test itself.
    loadGameScene();
    ticks(1);
}

void MenuWorld::boot(std::initializer_list<std::pair<std::string_view, int>> saved,
                     const std::string& file) {
    writeSaved(saved);
    const std::string problems = loadMenuScene(scene(), assets(), file);
    if (!problems.empty()) fail("loading " + file + " failed:\n" + problems);
    ticks(1);
}

void MenuWorld::setWindow(int width, int height) {
    scene().system<tb::UiSystem>()->setWindowSize({width, height});
}

tb::PixelRect MenuWorld::screenRect(std::string_view path) const {
    // The cast only reaches the non-const scene(); nothing is changed through it.
    const tb::UiSystem& ui = *const_cast<MenuWorld*>(this)->scene().system<tb::UiSystem>();
    const auto placed = component<tb::UiRect>(path).resolve(ui.windowSize());
    if (!placed) fail(std::string(path) + " is on no canvas");
    // The placement's canvas box turns the rectangle from canvas units into window pixels, the
    // space that pointer positions use.
    return placed->screen.toPixels(placed->placement.canvasBox());
}

bool MenuWorld::tap(std::string_view path, int pointer) {
    tb::UiSystem& ui = *scene().system<tb::UiSystem>();
    const tb::PixelRect box = screenRect(path);
    // A box at (100, 50) of 40 by 20 is pressed at (120, 60).
    const tb::Vec2 middle{box.x + box.width / 2, box.y + box.height / 2};
    const bool taken = ui.handlePointer(pointer, tb::PointerPhase::Press, middle);
    // The release is sent even if nothing took the press, so the pointer is not left down for the
    // next tap. No frame runs between the two.
    ui.handlePointer(pointer, tb::PointerPhase::Release, middle);
    return taken;
}

}  // namespace game::testing
