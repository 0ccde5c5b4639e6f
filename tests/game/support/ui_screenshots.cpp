/*
 * Draws the game's scenes with the real GL renderer into an offscreen target, for pictures of the
 * UI. A shot is opened first, then given the garage or the whole game, stepped, and read back as
 * pixels that can be saved as PNG. A renderer that cannot be created is reported through the error
 * text and a null result, while later problems throw.
 */
#include "tests/game/support/ui_screenshots.hpp"

#include <cstdlib>
#include <random>
#include <stdexcept>

#include "engine/ads/ads_service.hpp"
#include "engine/assets/generated/generated_catalogue.hpp"
#include "engine/assets/generated/png_file.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_audio.hpp"
#include "engine/input/input_system.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/ui_painter.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/game_components.hpp"
#include "tests/game/support/ui_fixtures.hpp"

namespace game::testing {

tb::SceneObject* findUnder(tb::Scene& scene, std::string_view root, std::string_view path) {
    // Only the first object with the root name is tried: if it lacks the path the result is null,
    // even when a later namesake has it.
    for (tb::SceneObject* o : scene.ordered())
        if (o->name() == root) return path.empty() ? o : o->findDescendant(path);
    return nullptr;
}

std::string windowName(const ::testing::TestParamInfo<tb::PixelSize>& info) {
    // A 1280 by 720 window gives "1280x720", only letters and digits, as GoogleTest requires of
    // parameter names.
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

std::unique_ptr<MenuShot> MenuShot::open(tb::PixelSize window, std::string& error) {
    // The renderer comes first, so a machine without one returns before any folder is made.
    auto made = tb::GlRenderer::createOffscreen(window);
    if (!made) {
        error = made.error();
        return nullptr;
    }
    std::unique_ptr<tb::GlRenderer> renderer = std::move(*made);
    std::unique_ptr<MenuShot> shot(new MenuShot);
    std::random_device rd;
    // From here the shot owns the folder, so its destructor removes it even if a later step
    // throws.
    shot->dataDir_ = std::filesystem::temp_directory_path() /
                     ("tb-shot-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(shot->dataDir_);
    registerGameComponents();
    tb::addGeneratedAssets(shot->assets_);
    shot->scene_ = std::make_unique<tb::Scene>();
    tb::Scene& scene = *shot->scene_;
    // The sound lookup below keeps this reference; it stays valid because the cache lives in the
    // heap-allocated shot, whose address does not change when the pointer is returned.
    tb::AssetCache& assets = shot->assets_;
    scene.addSystem(std::make_unique<tb::PhysicsWorld>());
    scene.addSystem(std::make_unique<tb::AudioSystem>(
        std::make_unique<tb::NullAudio>(),
        [&assets](std::string_view name) { return assets.get<tb::SoundData>(name); }));
    scene.addSystem(std::make_unique<tb::InputSystem>());
    scene.addSystem(
        std::make_unique<tb::Preferences>(tb::PreferenceStore::open(shot->dataDir_ / "prefs.db")));
    // The UI gets the same size as the render target, so the layout fills the picture.
    scene.addSystem(std::make_unique<tb::UiSystem>(scene, window));
    tb::AdsSettings ads = gameAdsSettings();
    scene.addSystem(std::make_unique<tb::AdsService>(std::make_unique<tb::LocalAdsSdk>(ads), ads));
    // Taken before the render system becomes the owner; pixels() reads through it.
    shot->renderer_ = renderer.get();
    auto& render = scene.addSystem(std::make_unique<tb::RenderSystem>(std::move(renderer), assets));
    tb::addUiPainter(render, scene);
    return shot;
}

MenuShot::~MenuShot() {
    // Destroying the scene first releases the preference file before its folder is deleted.
    scene_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

void MenuShot::showGarage() {
    const std::string problems = loadMenuScene(*scene_, assets_, "menu_scene.json");
    if (!problems.empty()) throw std::runtime_error(problems);
    frames(1);
    for (tb::SceneObject* o : scene_->ordered()) {
        // The panel is switched on after the first frame, so the caller must run at least one more
        // before it appears in the pixels.
        if (o->name() == "SelectPanel") o->setActive(true);
    }
}

void MenuShot::startGame() {
    const std::string problems = loadGameScene(*scene_, assets_);
    if (!problems.empty()) throw std::runtime_error(problems);
    frames(1);
}

void MenuShot::frames(int n, double dt) {
    for (int i = 0; i < n; ++i)
        scene_->step(dt);
}

void MenuShot::pressKey(tb::Key key) {
    tb::InputPump& pump = scene_->system<tb::InputSystem>()->pump();
    // Press and release go into separate input frames, each with a new number and its own scene
    // step, so the game sees the key down for one whole frame.
    for (const bool down : {true, false}) {
        pump.beginFrame(++inputFrame_);
        pump.feed(tb::KeyEvent{key, down});
        frames(1, kLongFrame);
    }
}

tb::Image MenuShot::pixels() {
    // Returns what the last frame drew, so run a frame after any change.
    return renderer_->readPixels();
}

std::filesystem::path MenuShot::save(const tb::Image& image, const std::string& name) const {
    const char* dir = std::getenv("TB_SCREENSHOT_DIR");
    // An unset or empty variable falls back to the temporary folder.
    const std::filesystem::path folder =
        dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / (name + ".png");
    const tb::Result<void> written = tb::writePng(image, file.string());
    if (!written) throw std::runtime_error(written.error());
    return file;
}

}  // namespace game::testing
