// The pause menu, its leave question and the settings screen drawn by the real OpenGL backend
// in the game's own scene, at a phone's landscape, a small desktop window and a wide phone, and
// the pictures kept (TB_SCREENSHOT_DIR) to be looked at. What must hold at any size is checked
// on the UI's own rects in pause_settings_layout_test.cpp; here a picture must show the panel
// that the UI says is there.
#include <gtest/gtest.h>

#include "engine/assets/project_settings.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/ui/PauseMenu.hpp"
#include "game/ui/SettingsController.hpp"
#include "tests/game/support/ui_screenshots.hpp"

namespace game::testing {
namespace {

template <class T>
T& first(tb::Scene& scene) {
    for (tb::SceneObject* o : scene.ordered())
        if (auto* c = o->getComponent<T>()) return *c;
    throw std::runtime_error("not in the scene");
}

// Play needs the project's collision matrix in the physics, as the game sets it.
void useTheProjectsCollisionMatrix(tb::Scene& scene) {
    const std::filesystem::path assets = TB_ASSET_DIR;
    const tb::LoadedSettings project = tb::loadProjectSettings(assets / "project.json");
    ASSERT_TRUE(project.errors.empty());
    std::vector<tb::LayerMask> masks;
    for (int layer = 0; layer < tb::ProjectSettings::kLayerCount; ++layer)
        masks.push_back(project.settings.collisionMask(layer));
    scene.system<tb::PhysicsWorld>()->setLayerCollisionMasks(masks);
}

class PauseSettingsShot : public ::testing::TestWithParam<tb::PixelSize> {
protected:
    std::string suffix() const {
        return std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
    }
    // The dark card of a panel is drawn at the middle of where the UI puts it.
    void expectCardDrawn(MenuShot& shot, std::string_view root, std::string_view card) {
        tb::SceneObject* o = findUnder(shot.scene(), root, card);
        ASSERT_NE(o, nullptr) << card;
        const auto placed = o->getComponent<tb::UiRect>()->resolve(GetParam());
        ASSERT_TRUE(placed.has_value());
        const tb::PixelRect box = placed->screen.toPixels(placed->placement.canvasBox());
        const tb::Image image = shot.pixels();
        const tb::Rgba8 p =
            image.at(static_cast<int>(box.x + 12), static_cast<int>(box.y + box.height / 2));
        EXPECT_LT(p.r + p.g + p.b, 200) << card << " is drawn dark at its edge";
    }
};

TEST_P(PauseSettingsShot, ThePauseMenuTheQuestionAndTheSettingsAsAPlayerSeesThem) {
    tb::log::setQuiet(true);
    std::string error;
    auto shot = MenuShot::open(GetParam(), error);
    if (!shot) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
    useTheProjectsCollisionMatrix(shot->scene());
    shot->startGame();
    shot->frames(6, kLongFrame);
    shot->save(shot->pixels(), "start-" + suffix());
    SettingsController& settings = first<SettingsController>(shot->scene());
    settings.OpenVoid();
    shot->frames(2, kLongFrame);
    shot->save(shot->pixels(), "settings-start-" + suffix());
    expectCardDrawn(*shot, "Settings", "Panel/Card");
    settings.CloseVoid();

    first<StartControllerScript>(shot->scene()).SetupGame();
    shot->frames(24, kLongFrame);
    shot->save(shot->pixels(), "play-" + suffix());
    PauseMenu& pause = first<PauseMenu>(shot->scene());
    pause.PauseVoid();
    shot->frames(2, kLongFrame);
    shot->save(shot->pixels(), "pause-" + suffix());
    // A keyboard player sees the ring and the key hints.
    shot->pressKey(tb::Key::Down);
    shot->save(shot->pixels(), "pause-keyboard-" + suffix());
    expectCardDrawn(*shot, "PauseMenu", "Pause/Card");
    pause.GarageVoid();
    shot->frames(2, kLongFrame);
    shot->save(shot->pixels(), "leave-" + suffix());
    expectCardDrawn(*shot, "PauseMenu", "LeaveConfirm/Card");
    pause.StayVoid();
    settings.OpenVoid();
    shot->frames(2, kLongFrame);
    shot->save(shot->pixels(), "settings-pause-" + suffix());

    // Left-handed, both drive controls and large: the play screen as that player sees it.
    GameSettings s = settings.settings();
    s.leftHanded = true;
    s.driveControl = DriveControl::Both;
    s.controlSize = ControlSize::Large;
    s.showFrameRate = true;
    settings.change(s);
    settings.CloseVoid();
    pause.ResumeVoid();
    shot->frames(3, kLongFrame);
    shot->save(shot->pixels(), "play-left-handed-" + suffix());
    settings.change(defaultSettings());
    first<StartControllerScript>(shot->scene()).BackMenuVoid();
    shot->frames(24, kLongFrame);
    shot->save(shot->pixels(), "garage-" + suffix());
    tb::log::setQuiet(false);
}

INSTANTIATE_TEST_SUITE_P(Windows, PauseSettingsShot,
                         ::testing::Values(tb::PixelSize{844, 390}, tb::PixelSize{1280, 720},
                                           tb::PixelSize{2400, 1080}),
                         windowName);

}  // namespace
}  // namespace game::testing
