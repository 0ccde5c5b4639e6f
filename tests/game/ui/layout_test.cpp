// The garage and the HUD at the landscape window sizes a player may have: every control inside
// the window and none covering another. An upright window gets the prompt to turn the phone.
#include <gtest/gtest.h>

#include "engine/ui/ui_system.hpp"
#include "game/ui/OrientationPrompt.hpp"
#include "game/ui/ShowroomFraming.hpp"
#include "tests/game/support/screen_layout.hpp"
#include "tests/game/support/ui_fixtures.hpp"

namespace game::testing {
namespace {

// Compares each pair once by starting j after i; the eleven garage paths make 55 pairs. The checks
// do not stop at a failure, so one run names each control that clashes or leaves the window.
void expectApart(const MenuWorld& world, std::initializer_list<const char*> paths, int width,
                 int height) {
    const std::vector<const char*> all(paths);
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_TRUE(inside(world.screenRect(all[i]), {width, height})) << all[i];
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            EXPECT_FALSE(overlap(world.screenRect(all[i]), world.screenRect(all[j])))
                << all[i] << " and " << all[j];
        }
    }
}

// The shapes run from 4:3 at 1024x768 to about 2.2:1 at 2400x1080, so both a tight width and a
// tight height are tried.
const tb::PixelSize kLandscapeWindows[] = {{844, 390},   {1280, 720},  {1920, 1080},
                                           {2400, 1080}, {2560, 1440}, {1024, 768}};

TEST(Layout, GarageControlsStayApartAtEverySize) {
    for (tb::PixelSize w : kLandscapeWindows) {
        SCOPED_TRACE(::testing::Message() << w.width << "x" << w.height);
        MenuWorld world;
        // Unlocking the maps puts their buttons on screen, so the garage is measured with that row
        // filled.
        world.boot({{"AttackBonusLevel", 0}, {"lockMaps", 1}});
        world.setWindow(w.width, w.height);
        world.object("SelectPanel").setActive(true);
        world.ticks(1);
        // SoundHint sits under SoundSettings in the scene but is listed beside it: the hint has to
        // lie outside its parent's own rectangle.
        expectApart(world,
                    {"SelectPanel/TopBar/Title", "SelectPanel/TopBar/StoreButton",
                     "SelectPanel/TopBar/Money", "SoundSettings", "SoundSettings/SoundHint",
                     "SelectPanel/Maps", "SelectPanel/Upgrades", "SelectPanel/Details",
                     "SelectPanel/SelectLeft", "SelectPanel/SelectRight", "SelectPanel/PlayButton"},
                    w.width, w.height);
    }
}

TEST(Layout, HudChipsStayApartAtEverySize) {
    for (tb::PixelSize w : kLandscapeWindows) {
        SCOPED_TRACE(::testing::Message() << w.width << "x" << w.height);
        MenuWorld world;
        world.boot();
        world.setWindow(w.width, w.height);
        world.object("Hud").setActive(true);
        // The notice is raised by hand because it hides itself. One tick is far inside its five
        // seconds, so it is still up when measured.
        world.object("Hud/ErrorText").setActive(true);
        world.ticks(1);
        expectApart(
            world,
            {"Hud/Money", "Hud/Bombs", "Hud/Level", "Hud/Towers", "Hud/ErrorText", "SoundSettings"},
            w.width, w.height);
    }
}

TEST(Layout, AnUprightWindowShowsTheTurnPromptAndHoldsTheGameUntilItIsWideAgain) {
    // 1080x1081 is the limit case: one pixel taller than wide already counts as upright.
    const tb::PixelSize upright[] = {{390, 844}, {1080, 2400}, {1080, 1081}};
    for (tb::PixelSize w : upright) {
        SCOPED_TRACE(::testing::Message() << w.width << "x" << w.height);
        MenuWorld world;
        world.boot();
        world.object("SelectPanel").setActive(true);
        world.setWindow(844, 390);
        world.ticks(1);
        EXPECT_FALSE(world.object("TurnPrompt/Panel").activeInHierarchy());

        world.setWindow(w.width, w.height);
        world.ticks(1);
        EXPECT_TRUE(world.object("TurnPrompt/Panel").activeInHierarchy());
        EXPECT_TRUE(world.component<OrientationPrompt>("TurnPrompt").holding());
        // Read after the prompt has appeared, as the frame that raises it may still move the
        // clock. From then on the frames keep running but the time must not change at all, so the
        // comparison is exact.
        const double held = world.scene().clock().time();
        world.seconds(3);
        EXPECT_EQ(world.scene().clock().time(), held) << "game time stands still";
        // Aims at the middle of the Play button, a spot that would start a game if the prompt let
        // presses through to the garage below.
        const tb::PixelRect play = world.screenRect("SelectPanel/PlayButton");
        EXPECT_EQ(world.scene().system<tb::UiSystem>()->hitTest(
                      {play.x + play.width / 2, play.y + play.height / 2}),
                  &world.object("TurnPrompt/Panel"))
            << "the prompt takes every tap";
        EXPECT_EQ(world.screenRect("TurnPrompt/Panel"),
                  (tb::PixelRect{0, 0, float(w.width), float(w.height)}));

        world.setWindow(844, 390);
        world.ticks(1);
        EXPECT_FALSE(world.object("TurnPrompt/Panel").activeInHierarchy());
        world.seconds(1);
        // The margin of 0.05 leaves room for the tick that closed the prompt, which may or may not
        // count as game time.
        EXPECT_NEAR(world.scene().clock().time(), held + 1.0, 0.05) << "the game goes on";
    }
}

TEST(Layout, TheShowroomCameraKeepsItsWidthOnNarrowWindows) {
    struct Case {
        float vertical, horizontal, aspect, expected;
    };
    // The larger angle wins: the given vertical one, or the one that keeps the horizontal angle, 2
    // x atan(tan(horizontal / 2) / aspect). For 50 degrees at 0.45 that is 2 x atan(0.4663 / 0.45)
    // = 92.04. At 16:9 it is about 29.4, so 30 stays. An aspect of 0 cannot be divided by and
    // keeps the vertical angle.
    const Case cases[] = {
        {30, 50, 16.0f / 9, 30},  // wide enough already
        {30, 50, 1.0f, 50},       // square: the width decides
        {30, 50, 0.45f, 92.04f},  // upright phone
        {30, 50, 0.0f, 30},       // no window yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        EXPECT_NEAR(ShowroomFraming::verticalFieldOfView(c.vertical, c.horizontal, c.aspect),
                    c.expected, 0.1f);
    }
}

}  // namespace
}  // namespace game::testing
