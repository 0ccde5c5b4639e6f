// The game's own menus drawn by the real OpenGL backend at a small phone, a desktop window and
// a wide phone, as a player meets them: the start menu, the garage after its slide, the store
// and the loading panel. The pictures are kept (TB_SCREENSHOT_DIR) to be looked at; what must
// hold is checked headless in the scenario tests beside this one.
#include <gtest/gtest.h>

#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/userdata.hpp"
#include "game/ui/StorePanelScript.hpp"
#include "game/vehicles/TankScript.hpp"
#include "tests/game/support/ui_screenshots.hpp"

namespace game::testing {
namespace {

void tap(tb::Scene& scene, tb::SceneObject& button) {
    tb::UiSystem& ui = *scene.system<tb::UiSystem>();
    const auto placed = button.getComponent<tb::UiRect>()->resolve(ui.windowSize());
    ASSERT_TRUE(placed);
    const tb::PixelRect r = placed->screen.toPixels(placed->placement.canvasBox());
    const tb::Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
    ui.handlePointer(0, tb::PointerPhase::Press, middle);
    ui.handlePointer(0, tb::PointerPhase::Release, middle);
}

class MenuScreens : public ::testing::TestWithParam<tb::PixelSize> {};

TEST_P(MenuScreens, AsAPlayerMeetsThem) {
    const tb::PixelSize window = GetParam();
    const std::string size = std::to_string(window.width) + "x" + std::to_string(window.height);
    std::string error;
    auto shot = MenuShot::open(window, error);
    if (!shot) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
    shot->startGame();
    tb::Scene& scene = shot->scene();
    shot->frames(3, kLongFrame);
    shot->save(shot->pixels(), "start-menu-" + size);

    tb::SceneObject* play = findUnder(scene, "StartMenu", "PlayButton");
    ASSERT_TRUE(play);
    tap(scene, *play);
    shot->frames(1, 0.15);
    shot->save(shot->pixels(), "start-menu-slide-" + size);
    shot->frames(4, kLongFrame);
    shot->save(shot->pixels(), "garage-" + size);

    tb::SceneObject* buy = findUnder(scene, "Garage", "Upgrades/Attack/Buy");
    ASSERT_TRUE(buy);
    tap(scene, *buy);
    shot->frames(1, 0.1);
    shot->save(shot->pixels(), "garage-bought-" + size);
    shot->frames(3, kLongFrame);

    findUnder(scene, "StorePanel", "")->getComponent<StorePanelScript>()->storePanelOpen(true);
    shot->frames(3, kLongFrame);
    shot->save(shot->pixels(), "store-no-video-" + size);
    tap(scene, *findUnder(scene, "StorePanel", "Card/MoneyReward"));
    shot->frames(1, kLongFrame);
    shot->save(shot->pixels(), "store-no-video-tapped-" + size);
    shot->frames(30, kLongFrame);
    shot->save(shot->pixels(), "store-" + size);
    tap(scene, *findUnder(scene, "StorePanel", "Card/MoneyReward"));
    shot->frames(10, kLongFrame);
    shot->save(shot->pixels(), "test-ad-" + size);
    tb::SceneObject* corner = findUnder(scene, "__test_ad", "CornerControl");
    ASSERT_TRUE(corner);
    tap(scene, *corner);
    shot->frames(1, kLongFrame);
    shot->save(shot->pixels(), "test-ad-close-" + size);
    tap(scene, *findUnder(scene, "__test_ad", "Question/CloseNow"));
    shot->frames(2, kLongFrame);
    findUnder(scene, "StorePanel", "")->getComponent<StorePanelScript>()->storePanelOpen(false);

    // A damaged tank: Repair lit and priced.
    const userdata& profile = *scene.findComponent<userdata>();
    profile.Tanks[0]->getComponent<TankScript>()->TankHealth = 40;
    shot->frames(3, kLongFrame);
    shot->save(shot->pixels(), "garage-repair-" + size);

    // A keyboard player's garage: the ring on Play, its hint clear of SETTINGS, and every key's
    // hint beside its button.
    shot->pressKey(tb::Key::Down);
    shot->save(shot->pixels(), "garage-keyboard-" + size);

    tap(scene, *findUnder(scene, "Garage", "PlayButton"));
    shot->frames(10, kLongFrame);  // two seconds into the sequence
    shot->save(shot->pixels(), "loading-" + size);
}

INSTANTIATE_TEST_SUITE_P(Windows, MenuScreens,
                         ::testing::Values(tb::PixelSize{844, 390}, tb::PixelSize{1280, 720},
                                           tb::PixelSize{2400, 1080}),
                         windowName);

}  // namespace
}  // namespace game::testing
