// The garage drawn by the real OpenGL backend at a desktop and two landscape phone sizes (an
// upright window shows the prompt to turn the phone instead). The pictures are kept
// (TB_SCREENSHOT_DIR) to be looked at; the checks are what must hold at any size: the tank turns
// on its platform in the clear middle, and Play is drawn green where the UI takes its press. The
// layout itself is checked headless in layout_test.cpp.
#include <gtest/gtest.h>

#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/flow/LevelData.hpp"
#include "game/flow/MapScript.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/userdata.hpp"
#include "game/ui/AdsController.hpp"
#include "game/ui/SelectPanelScript.hpp"
#include "game/ui/StorePanelScript.hpp"
#include "tests/game/support/ui_screenshots.hpp"

namespace game::testing {
namespace {

// Each frame is drawn by a software rasteriser here: few, long frames.

tb::SceneObject* named(tb::Scene& scene, std::string_view path) {
    for (tb::SceneObject* o : scene.ordered()) {
        if (o->name() == "SelectPanel") return o->findDescendant(path);
    }
    return nullptr;
}

tb::PixelRect onScreen(tb::Scene& scene, std::string_view path, tb::PixelSize window) {
    tb::SceneObject* o = named(scene, path);
    if (!o) return {};
    const auto placed = o->getComponent<tb::UiRect>()->resolve(window);
    return placed ? placed->screen.toPixels(placed->placement.canvasBox()) : tb::PixelRect{};
}

class GarageShot : public ::testing::TestWithParam<tb::PixelSize> {};

TEST_P(GarageShot, LooksFinished) {
    const tb::PixelSize window = GetParam();
    std::string error;
    auto shot = MenuShot::open(window, error);
    if (!shot) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
    shot->showGarage();
    shot->frames(8, kLongFrame);
    const tb::Image first = shot->pixels();
    shot->save(first,
               "garage-" + std::to_string(window.width) + "x" + std::to_string(window.height));
    shot->frames(10, kLongFrame);  // two seconds of turning
    const tb::Image later = shot->pixels();

    // Play is drawn green where the UI takes its press.
    const tb::PixelRect play = onScreen(shot->scene(), "PlayButton", window);
    const tb::Rgba8 p = first.at(static_cast<int>(play.x + play.width * 0.2f),
                                 static_cast<int>(play.y + play.height / 2));
    EXPECT_GT(p.g, p.r + 40) << "Play is green";
    EXPECT_GT(p.g, p.b + 40);

    // The model turns: the clear middle between the arrows changes from frame to frame.
    const tb::PixelRect left = onScreen(shot->scene(), "SelectLeft", window);
    const tb::PixelRect right = onScreen(shot->scene(), "SelectRight", window);
    int changed = 0;
    const int y = static_cast<int>(left.y + left.height / 2);
    for (int x = static_cast<int>(left.right()); x < static_cast<int>(right.x); ++x) {
        for (int dy = -40; dy <= 40; dy += 8) {
            const tb::Rgba8 a = first.at(x, y + dy);
            const tb::Rgba8 b = later.at(x, y + dy);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24) ++changed;
        }
    }
    EXPECT_GT(changed, 20) << "the display model turns on its platform";
}

INSTANTIATE_TEST_SUITE_P(Windows, GarageShot,
                         ::testing::Values(tb::PixelSize{1920, 1080}, tb::PixelSize{2400, 1080},
                                           tb::PixelSize{844, 390}),
                         windowName);

// The other faces of the garage a player meets, kept as pictures: a tank for sale with free map
// choice, the store, and the rewarded test ad over everything.
TEST(GarageShots, ForSaleStoreAndTestAd) {
    const tb::PixelSize window{1920, 1080};
    std::string error;
    auto shot = MenuShot::open(window, error);
    if (!shot) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
    shot->showGarage();
    auto& garage = *named(shot->scene(), "")->getComponent<SelectPanelScript>();
    garage.data->lockMaps = true;
    garage.OnEnable();
    garage.SelectRightVoid();
    shot->frames(3, kLongFrame);
    const tb::Image forSale = shot->pixels();
    shot->save(forSale, "garage-for-sale");
    const tb::PixelRect buy = onScreen(shot->scene(), "BuyButton", window);
    const tb::Rgba8 b = forSale.at(static_cast<int>(buy.x + 20), static_cast<int>(buy.y + 20));
    EXPECT_GT(b.r, b.b + 60) << "Buy is orange, even when the money is short (dimmed)";

    auto& store = *named(shot->scene(), "StorePanel")->getComponent<StorePanelScript>();
    store.storePanelOpen(true);
    shot->frames(30, kLongFrame);  // the rewarded ad loads meanwhile
    shot->save(shot->pixels(), "garage-store");

    shot->scene().findComponent<AdsController>()->CallMoneyReward();
    shot->frames(25, kLongFrame);  // five real seconds into the ad
    const tb::Image ad = shot->pixels();
    shot->save(ad, "test-ad");
    const tb::Rgba8 corner = ad.at(5, window.height - 5);
    EXPECT_LT(corner.r + corner.g + corner.b, 60) << "the ad covers the whole window";
}

// The HUD over a level in play, a map with one of four towers down, with the gate's notice.
class HudShot : public ::testing::TestWithParam<tb::PixelSize> {};

TEST_P(HudShot, ShowsTheMapInPlay) {
    const tb::PixelSize window = GetParam();
    std::string error;
    auto shot = MenuShot::open(window, error);
    if (!shot) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
    shot->showGarage();
    tb::Scene& scene = shot->scene();
    named(scene, "")->setActive(false);
    auto* flow = scene.findComponent<StartControllerScript>();
    tb::SceneObject* map = nullptr;
    for (tb::SceneObject* o : scene.ordered()) {
        if (o->name() == "MapCopy2") map = o;
    }
    ASSERT_TRUE(flow && map);
    flow->Levels[1]->CloneMap = map;
    map->getComponent<MapScript>()->deathTower = 1;
    map->getComponent<MapScript>()->totalTower = 4;
    flow->data->level = 1;
    flow->data->money = 1250;
    flow->data->bombCount = 3;
    tb::SceneObject* hud = nullptr;
    for (tb::SceneObject* o : scene.ordered()) {
        if (o->name() == "Hud") hud = o;
    }
    hud->setActive(true);
    hud->findChild("ErrorText")->setActive(true);
    shot->frames(3, kLongFrame);
    shot->save(shot->pixels(),
               "hud-" + std::to_string(window.width) + "x" + std::to_string(window.height));
    const tb::UiImage& fill = *hud->findChild("Towers")
                                   ->findChild("Track")
                                   ->findChild("Fill")
                                   ->getComponent<tb::UiImage>();
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.25f);
}

INSTANTIATE_TEST_SUITE_P(Windows, HudShot,
                         ::testing::Values(tb::PixelSize{1920, 1080}, tb::PixelSize{2400, 1080},
                                           tb::PixelSize{844, 390}),
                         windowName);

}  // namespace
}  // namespace game::testing
