// The start menu over the garage in the game's own scene: an opaque card, so the garage does not
// show through it, and a slide away after Play that never shows the menu's Play and the garage's
// Play at once, at any window size, and leaves no part of the menu on screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_image.hpp"
#include "tests/game/support/ui_fixtures.hpp"

namespace game::testing {
namespace {

const tb::PixelSize kSlideWindows[] = {{844, 390}, {1280, 720}, {2400, 1080}, {1024, 768}};

bool onScreen(const tb::PixelRect& r, tb::PixelSize w) {
    return r.right() > 0 && r.x < w.width && r.bottom() > 0 && r.y < w.height;
}

// Some of `r` lies in the window outside `cover`.
bool uncovered(const tb::PixelRect& r, const tb::PixelRect& cover, tb::PixelSize w) {
    const float left = std::max(r.x, 0.0f), right = std::min(r.right(), float(w.width));
    const float top = std::max(r.y, 0.0f), bottom = std::min(r.bottom(), float(w.height));
    if (left >= right || top >= bottom) return false;
    return left < cover.x || right > cover.right() || top < cover.y || bottom > cover.bottom();
}

TEST(StartMenu, TheCardHidesTheGarageBehindIt) {
    MenuWorld world;
    world.bootGame();
    EXPECT_FLOAT_EQ(world.component<tb::UiImage>("StartMenu").color.a, 1.0f);
}

TEST(StartMenu, ItsSlideNeverShowsTwoPlayButtons) {
    for (tb::PixelSize w : kSlideWindows) {
        SCOPED_TRACE(::testing::Message() << w.width << "x" << w.height);
        MenuWorld world;
        world.bootGame();
        world.setWindow(w.width, w.height);
        world.ticks(1);
        ASSERT_TRUE(world.tap("StartMenu/PlayButton"));
        bool garageSeen = false;
        for (int frame = 0; frame < 60; ++frame) {
            world.ticks(1);
            const bool menuPlay = world.shown("StartMenu/PlayButton") &&
                                  onScreen(world.screenRect("StartMenu/PlayButton"), w);
            const bool garagePlay =
                world.shown("Garage/PlayButton") &&
                uncovered(world.screenRect("Garage/PlayButton"), world.screenRect("StartMenu"), w);
            EXPECT_FALSE(menuPlay && garagePlay) << "frame " << frame;
            garageSeen = garageSeen || garagePlay;
        }
        EXPECT_TRUE(garageSeen) << "the garage's Play comes out from under the menu";
        EXPECT_FALSE(onScreen(world.screenRect("StartMenu"), w)) << "the menu is gone";
        EXPECT_FALSE(world.component<tb::UiAnimator>("StartMenu").getBool("Open"));
    }
}

}  // namespace
}  // namespace game::testing
