// The garage's bonus rows in the game's own scene: each shows its level out of nine and what the
// next level adds, from the authored tables, and a purchase shows the new level on the frame of
// the press, with the purchase sound and the coin's answer on the money display.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/ui_animator.hpp"
#include "game/flow/userdata.hpp"
#include "game/ui/PurchaseFeedback.hpp"
#include "tests/game/support/ui_fixtures.hpp"

namespace game::testing {
namespace {

struct RowCase {
    const char* row;
    const char* levelKey;
    int level;
    const char* nextBefore;
    const char* nextAfter;  // one level on
};
// The authored tables: attack 0 5 10 15 20 26..., defence ...14 17 20, speed 0 1 1 2...,
// money ...25 30 40 50 60.
const RowCase kRows[] = {
    {"Attack", "AttackBonusLevel", 4, "+6 attack", "+6 attack"},
    {"Defense", "DefenseBonusLevel", 7, "+3 defence", "+3 defence"},
    {"Speed", "SpeedBonusLevel", 0, "+0.4 km/h", "+0 km/h"},
    {"MoneyBonus", "MoneyBonusLevel", 8, "+10 per tower", ""},
};

class UpgradeRowWorld : public MenuWorld {
public:
    explicit UpgradeRowWorld(const RowCase& c) : c_(c) {
        // A store without "AttackBonusLevel" is a new player's: it is always written.
        if (std::string_view(c.levelKey) == "AttackBonusLevel") {
            bootGame({{c.levelKey, c.level}, {"UserMoney", 5000}});
        } else {
            bootGame({{"AttackBonusLevel", 0}, {c.levelKey, c.level}, {"UserMoney", 5000}});
        }
        component<tb::UiAnimator>("StartMenu").setBool("Open", false);
        seconds(1);
    }
    std::string level() const { return text(row() + "/Level"); }
    std::string next() const { return text(row() + "/Next"); }
    std::string row() const { return std::string("Garage/Upgrades/") + c_.row; }

private:
    const RowCase& c_;
};

TEST(UpgradeRow, ShowsItsLevelAndTheNextGainAndABuyShowsTheNewLevelAtOnce) {
    for (const RowCase& c : kRows) {
        SCOPED_TRACE(c.row);
        UpgradeRowWorld world(c);
        EXPECT_EQ(world.level(), std::to_string(c.level) + "/9");
        EXPECT_EQ(world.next(), c.nextBefore);
        ASSERT_TRUE(world.tap(world.row() + "/Buy", 1));
        world.ticks(1);
        EXPECT_EQ(world.level(), std::to_string(c.level + 1) + "/9");
        EXPECT_EQ(world.next(), c.nextAfter);
    }
}

TEST(UpgradeRow, APurchasePlaysItsSoundAndAnimatesTheCoin) {
    UpgradeRowWorld world(kRows[0]);
    world.audio().clearEvents();
    ASSERT_TRUE(world.tap("Garage/Upgrades/Attack/Buy", 1));
    world.ticks(1);
    const std::vector<std::string> sounds = world.audio().eventLines();
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [](const std::string& line) {
        return line.find("play") != std::string::npos &&
               line.find("BuyButton") != std::string::npos;
    })) << ::testing::PrintToString(sounds);
    world.ticks(5);
    EXPECT_GT(world.component<tb::UiRect>("Garage/TopBar/Money/Coin").scale.x, 1.1f);
    EXPECT_EQ(world.text("Garage/TopBar/Money/Spent"), "-750");  // attack level 4's price
    world.seconds(1);
    EXPECT_FLOAT_EQ(world.component<tb::UiRect>("Garage/TopBar/Money/Coin").scale.x, 1.0f);
    EXPECT_FLOAT_EQ(world.component<tb::UiText>("Garage/TopBar/Money/Spent").color.a, 0.0f);
}

TEST(UpgradeRow, MoneyComingInIsNoPurchase) {
    UpgradeRowWorld world(kRows[0]);
    world.audio().clearEvents();
    world.component<userdata>("Profile").money += 100;
    world.ticks(5);
    EXPECT_FLOAT_EQ(world.component<tb::UiRect>("Garage/TopBar/Money/Coin").scale.x, 1.0f);
    EXPECT_TRUE(world.audio().eventLines().empty())
        << ::testing::PrintToString(world.audio().eventLines());
}

}  // namespace
}  // namespace game::testing
