// Pictures of a hit on a tower and of a cleared map, drawn by the real OpenGL backend at a wide
// phone's and a desktop's window size, kept (TB_SCREENSHOT_DIR) to be looked at: the marker,
// the damage and the bar over the tower; the MAP CLEARED banner over the return.
#include <gtest/gtest.h>

#include <string>

#include "game/flow/StartControllerScript.hpp"
#include "tests/game/support/play_moments.hpp"
#include "tests/game/support/ui_screenshots.hpp"

namespace game::testing {
namespace {

class FeedbackShot : public ::testing::TestWithParam<tb::PixelSize> {};

TEST_P(FeedbackShot, AHitAndAClearedMap) {
    const tb::PixelSize window = GetParam();
    std::string error;
    auto shot = MenuShot::open(window, error);
    if (!shot) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
    shot->startGame();
    tb::Scene& scene = shot->scene();
    scene.findComponent<StartControllerScript>()->SetupGame();
    shot->frames(25, kLongFrame);
    const std::vector<TowerScript*> towers = towersInPlay(scene);
    ASSERT_FALSE(towers.empty());
    faceTower(scene, *towers[0], 40.0f);
    shot->frames(15, kLongFrame);
    const std::string size = std::to_string(window.width) + "x" + std::to_string(window.height);

    towers[0]->TakeDamage(40);
    shot->frames(1, 0.05);
    shot->save(shot->pixels(), "hit-" + size);

    destroyTowers(scene);
    shot->frames(2, 0.05);
    enterGate(scene);
    shot->frames(3, 0.05);
    ASSERT_TRUE(scene.find("ClearedBanner")->activeInHierarchy());
    shot->frames(5, kLongFrame);
    shot->save(shot->pixels(), "map_cleared-" + size);
}

INSTANTIATE_TEST_SUITE_P(Windows, FeedbackShot,
                         ::testing::Values(tb::PixelSize{844, 390}, tb::PixelSize{1280, 720}),
                         windowName);

}  // namespace
}  // namespace game::testing
