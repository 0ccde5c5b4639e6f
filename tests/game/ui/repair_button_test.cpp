// The garage's Repair in the game's own scene: always in sight, pressable only for an owned tank
// that needs it, and priced only where a repair would be bought.
#include <gtest/gtest.h>

#include "engine/ui/ui_animator.hpp"
#include "game/ui/SelectPanelScript.hpp"
#include "tests/game/support/ui_fixtures.hpp"

namespace game::testing {
namespace {

struct RepairCase {
    const char* name;
    int tank;  // the carousel position
    int health;
    int money;
    bool pressable;
    bool priced;
};
// Full health is 120 for the first tank, 200 for the second; their repairs cost 60 and 120.
const RepairCase kCases[] = {
    {"full health", 0, 120, 1000, false, false},
    {"damaged", 0, 50, 1000, true, true},
    {"destroyed", 0, 0, 1000, true, true},
    {"damaged, money short", 0, 50, 10, false, true},
    {"not owned, damaged", 1, 50, 5000, false, false},
    {"not owned, full health", 1, 200, 5000, false, false},
};

TEST(RepairButton, ShownAlwaysPressableAndPricedOnlyWhereARepairWouldHappen) {
    for (const RepairCase& c : kCases) {
        SCOPED_TRACE(c.name);
        MenuWorld world;
        const int health = c.health;
        if (c.tank == 0) {
            world.bootGame(
                {{"AttackBonusLevel", 0}, {"UserMoney", c.money}, {"Tank1Health", health}});
        } else {
            world.bootGame(
                {{"AttackBonusLevel", 0}, {"UserMoney", c.money}, {"Tank2Health", health}});
        }
        world.component<tb::UiAnimator>("StartMenu").setBool("Open", false);
        auto& garage = world.component<SelectPanelScript>("Garage");
        for (int i = 0; i < c.tank; ++i)
            garage.SelectRightVoid();
        world.ticks(2);
        EXPECT_TRUE(world.shown("Garage/Details/RepairButton"));
        EXPECT_EQ(world.component<tb::UiButton>("Garage/Details/RepairButton").interactable,
                  c.pressable);
        EXPECT_EQ(world.shown("Garage/Details/RepairButton/Price"), c.priced);
    }
}

TEST(RepairButton, ARepairTakesThePriceAway) {
    MenuWorld world;
    world.bootGame({{"AttackBonusLevel", 0}, {"UserMoney", 1000}, {"Tank1Health", 50}});
    world.component<tb::UiAnimator>("StartMenu").setBool("Open", false);
    world.seconds(1);
    ASSERT_TRUE(world.tap("Garage/Details/RepairButton", 1));
    world.ticks(1);
    EXPECT_EQ(world.text("Garage/Details/Health/Value"), "120/120");
    EXPECT_FALSE(world.component<tb::UiButton>("Garage/Details/RepairButton").interactable);
    EXPECT_FALSE(world.shown("Garage/Details/RepairButton/Price"));
}

}  // namespace
}  // namespace game::testing
