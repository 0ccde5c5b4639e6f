// The garage and the HUD at the window sizes a player may have: every control inside the window
// and none covering another, the garage's upright placements taken on an upright window.
#include <gtest/gtest.h>

#include "game/ui/PortraitLayout.hpp"
#include "game/ui/ShowroomFraming.hpp"
#include "tests/game/support/ui_fixtures.hpp"

namespace game::testing {
namespace {

bool inside(const tb::PixelRect& r, int width, int height) {
    return r.x >= -0.5f && r.y >= -0.5f && r.right() <= width + 0.5f && r.bottom() <= height + 0.5f;
}

bool overlap(const tb::PixelRect& a, const tb::PixelRect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

void expectApart(const MenuWorld& world, std::initializer_list<const char*> paths, int width,
                 int height) {
    const std::vector<const char*> all(paths);
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_TRUE(inside(world.screenRect(all[i]), width, height)) << all[i];
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            EXPECT_FALSE(overlap(world.screenRect(all[i]), world.screenRect(all[j])))
                << all[i] << " and " << all[j];
        }
    }
}

struct Window {
    int width, height;
};
const Window kWindows[] = {{1920, 1080}, {2400, 1080}, {1280, 720}, {2560, 1440},
                           {1080, 2400}, {1080, 1920}, {1024, 768}};

TEST(Layout, GarageControlsStayApartAtEverySize) {
    for (const Window& w : kWindows) {
        SCOPED_TRACE(::testing::Message() << w.width << "x" << w.height);
        MenuWorld world;
        world.boot({{"AttackBonusLevel", 0}, {"lockMaps", 1}});
        world.setWindow(w.width, w.height);
        world.object("SelectPanel").setActive(true);
        world.ticks(1);
        EXPECT_EQ(world.component<PortraitLayout>("SelectPanel/Upgrades").portraitApplied(),
                  w.height > w.width);
        expectApart(world,
                    {"SelectPanel/TopBar/Title", "SelectPanel/TopBar/StoreButton",
                     "SelectPanel/TopBar/Money", "SoundSettings", "SelectPanel/Maps",
                     "SelectPanel/Upgrades", "SelectPanel/Details", "SelectPanel/SelectLeft",
                     "SelectPanel/SelectRight", "SelectPanel/PlayButton"},
                    w.width, w.height);
    }
}

TEST(Layout, HudChipsStayApartAtEverySize) {
    for (const Window& w : kWindows) {
        SCOPED_TRACE(::testing::Message() << w.width << "x" << w.height);
        MenuWorld world;
        world.boot();
        world.setWindow(w.width, w.height);
        world.object("Hud").setActive(true);
        world.object("Hud/ErrorText").setActive(true);
        world.ticks(1);
        expectApart(
            world,
            {"Hud/Money", "Hud/Bombs", "Hud/Level", "Hud/Towers", "Hud/ErrorText", "SoundSettings"},
            w.width, w.height);
    }
}

TEST(Layout, TurningBackToLandscapeRestoresTheAuthoredPlacement) {
    MenuWorld world;
    world.boot();
    world.object("SelectPanel").setActive(true);
    world.ticks(1);
    const tb::PixelRect landscape = world.screenRect("SelectPanel/Details");
    world.setWindow(1080, 2400);
    world.ticks(1);
    world.setWindow(1920, 1080);
    world.ticks(1);
    const tb::PixelRect back = world.screenRect("SelectPanel/Details");
    EXPECT_EQ(back, landscape);
}

TEST(Layout, TheShowroomCameraKeepsItsWidthOnNarrowWindows) {
    struct Case {
        float vertical, horizontal, aspect, expected;
    };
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
