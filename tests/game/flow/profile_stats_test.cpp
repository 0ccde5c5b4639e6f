// The profile's derived statistics, bonus purchases and bounties, on a profile built in code
// with its tables in view.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>

#include "engine/core/scene.hpp"
#include "game/flow/userdata.hpp"
#include "game/vehicles/CameraScript.hpp"
#include "game/vehicles/TankScript.hpp"
#include "game/weapons/FireButtonScript.hpp"
#include "game/weapons/ReloadScript.hpp"
#include "tests/game/support/game_world.hpp"

namespace game::testing {
namespace {

// The fixture builds a profile without loading a scene file: three tanks and hand-written tables,
// so an expected number in a test can be worked out from the constructor. Tests set the level and
// money fields of p directly, call one of its methods, then read the result from p or, for speeds,
// from the tank components. GoogleTest makes a new fixture object for each TEST_F, so what one
// test changes never reaches another; rows looped over inside one test do share the profile.
class Profile : public ::testing::Test {
protected:
    // Tank i, tanks[i] and entry i of the name and default tables belong together. A tank has to
    // be pushed in the same order as its table entries, or a case would read one tank's base
    // values and another's speed.
    Profile() {
        for (int i = 0; i < 3; ++i) {
            tb::SceneObject& t = scene().createObject("Tank" + std::to_string(i), nullptr, false);
            tanks[i] = &t.addComponent<TankScript>();
            p.Tanks.push_back(t);
        }
        p.tanknames = {"Scout", "Brawler", "Titan"};
        p.TankAttackDefault = {20, 35, 50};
        p.TankDefenseDefault = {5, 10, 20};
        p.TankHealthDefault = {100, 150, 250};
        p.TankSpeedDefault = {30, 27, 22};
        // A bonus table is indexed by the level held, 0 to 9, so it has ten entries and starts
        // with 0 for no bonus. A price table is indexed by the level the player leaves, 0 to 8,
        // and so has nine: going from attack level 0 to 1 costs AttackBonusPrice[0], which is 100.
        p.AttackBonus = {0, 2, 4, 6, 8, 10, 12, 14, 16, 18};
        p.DefenseBonus = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        p.SpeedBonus = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        p.MoneyBonus = {0, 5, 10, 15, 20, 25, 30, 35, 40, 45};
        p.AttackBonusPrice = {100, 150, 200, 250, 300, 350, 400, 450, 500};
        p.DefenseBonusPrice = {110, 160, 210, 260, 310, 360, 410, 460, 510};
        p.SpeedBonusPrice = {80, 120, 160, 200, 240, 280, 320, 360, 400};
        p.MoneyBonusPrice = {120, 180, 240, 300, 360, 420, 480, 540, 600};
    }

    tb::Scene& scene() { return world.scene(); }
    // Reads the speeds from the tank components, since the profile writes them there. The exact
    // comparison of floats is sound here because the values are small whole numbers, which float
    // holds without rounding.
    std::array<float, 3> speeds() const {
        return {tanks[0]->tankSpeed, tanks[1]->tankSpeed, tanks[2]->tankSpeed};
    }

    // Must stay declared before p: members are initialised in declaration order, and the
    // initialiser of p already uses world through scene().
    GameWorld world;
    userdata& p = scene().createObject("Profile").addComponent<userdata>();
    std::array<TankScript*, 3> tanks{};
};

// The first four fields are what a row sets on the profile, the rest what it expects back. The
// speeds list covers the three tanks, whichever one the row enters.
struct StatsCase {
    int tank;
    int attackLevel, defenseLevel, speedLevel;
    int damage, defense, totalHealth;
    std::array<float, 3> speeds;
};

// Each figure is a base value plus the bonus at the level. The second row enters tank 1 with
// attack level 3, so its damage is 35 + 6 = 41; defence level 5 gives 10 + 5 = 15; speed level 2
// adds 2 to 30, 27 and 22.
TEST_F(Profile, DerivedStatisticsOfEachTankAtItsBonusLevels) {
    const StatsCase cases[] = {
        {0, 0, 0, 0, 20, 5, 100, {30, 27, 22}},
        {1, 3, 5, 2, 41, 15, 150, {32, 29, 24}},
        {2, 9, 9, 9, 68, 29, 250, {39, 36, 31}},
        // Defence (and no other bonus) ever raises the full health.
        {2, 0, 4, 0, 50, 24, 250, {30, 27, 22}},
    };
    // The rows run on one profile, and each sets the tank and the three levels anew. Going from
    // speed level 9 back to 0 in the last row has to give 30, 27 and 22 again, which would fail if
    // a bonus were added to the current speed instead of the default.
    for (const StatsCase& c : cases) {
        SCOPED_TRACE("tank " + std::to_string(c.tank));
        p.tankLevel = c.tank;
        p.AttackBonusLevel = c.attackLevel;
        p.DefenseBonusLevel = c.defenseLevel;
        p.SpeedBonusLevel = c.speedLevel;
        p.TankRealoaded();
        EXPECT_EQ(p.activeTank.get(), p.Tanks[c.tank].get());
        EXPECT_EQ(p.Damage, c.damage);
        EXPECT_EQ(p.Defense, c.defense);
        EXPECT_EQ(p.TotalHealth, c.totalHealth);
        EXPECT_EQ(speeds(), c.speeds) << "every tank gets its speed, not only the active one";
    }
}

// TankRealoaded is not called here, so no tank has been entered when SetBonusValues runs. The
// values 7, 8 and 9 match no result the tables could give for a tank, so a recomputation would
// show. The speeds still gain SpeedBonus[1], which is 1.
TEST_F(Profile, WithoutAnActiveTankOnlyTheSpeedsChange) {
    p.Damage = 7;
    p.Defense = 8;
    p.TotalHealth = 9;
    p.SpeedBonusLevel = 1;
    p.SetBonusValues();
    EXPECT_EQ(p.Damage, 7);
    EXPECT_EQ(p.Defense, 8);
    EXPECT_EQ(p.TotalHealth, 9);
    EXPECT_EQ(speeds(), (std::array<float, 3>{31, 28, 23}));
}

TEST_F(Profile, TheEnteredTankGoesToTheCameraTheWeaponPanelAndTheSwitch) {
    auto& rig = scene().createObject("Rig").addComponent<CameraScript>();
    auto& weapons = scene().createObject("Weapons").addComponent<FireButtonScript>();
    auto& vehicleSwitch = scene().createObject("Switch").addComponent<ReloadScript>();
    // Set to true first so that the expected false below has to come from entering the tank and
    // not from a starting value.
    vehicleSwitch.TankLoad = true;
    p.CamScript = rig;
    p.ControllerScript = weapons;
    p.Reload = vehicleSwitch;
    // Tank 1 rather than 0, so that code which ignored tankLevel and took the first tank would
    // fail.
    p.tankLevel = 1;
    p.TankRealoaded();
    EXPECT_EQ(rig.RunTank.get(), p.Tanks[1].get());
    EXPECT_EQ(weapons.activeTank.get(), p.Tanks[1].get());
    EXPECT_FALSE(vehicleSwitch.TankLoad);
    EXPECT_TRUE(vehicleSwitch.JetLoad);
}

// Selects, in the switch below, which level field a row sets and checks and which purchase method
// it calls.
enum class Bonus { Attack, Defense, Speed, Money };

// The price is not written in a row but is the money a successful purchase takes: speed at level 4
// goes from 300 to 60, which is SpeedBonusPrice[4] = 240. A refused purchase has to leave both
// level and money as they were.
struct PurchaseCase {
    const char* what;
    Bonus bonus;
    int level;
    int money;
    int levelAfter;
    int moneyAfter;
};

TEST_F(Profile, BonusPurchases) {
    const PurchaseCase cases[] = {
        {"attack with money to spare", Bonus::Attack, 0, 150, 1, 50},
        {"attack with exactly the price", Bonus::Attack, 0, 100, 1, 0},
        {"attack one short", Bonus::Attack, 0, 99, 0, 99},
        {"attack's last level", Bonus::Attack, 8, 1000, 9, 500},
        {"attack at the cap", Bonus::Attack, 9, 100000, 9, 100000},
        {"defence", Bonus::Defense, 2, 210, 3, 0},
        {"defence one short", Bonus::Defense, 2, 209, 2, 209},
        {"defence at the cap", Bonus::Defense, 9, 100000, 9, 100000},
        {"speed", Bonus::Speed, 4, 300, 5, 60},
        {"speed one short", Bonus::Speed, 4, 239, 4, 239},
        {"money", Bonus::Money, 8, 600, 9, 0},
        {"money at the cap", Bonus::Money, 9, 100000, 9, 100000},
    };
    // Level and money are overwritten for each row, so the order of the rows does not matter. The
    // rows at the cap hold 100000, more than any price in the tables, so a refusal there can come
    // from the level alone; this also keeps level 9 from indexing past the nine prices.
    for (const PurchaseCase& c : cases) {
        SCOPED_TRACE(c.what);
        int* level = nullptr;
        // A plain function rather than a pointer to a member function: the undefined-behaviour
        // sanitizer of g++ misreads the object of a call through one as misaligned.
        void (*buy)(userdata&) = nullptr;
        // Each lambda captures nothing, which is what lets it convert to the plain function
        // pointer in buy.
        switch (c.bonus) {
            case Bonus::Attack:
                level = &p.AttackBonusLevel, buy = [](userdata& u) { u.DamageBonusVoid(); };
                break;
            case Bonus::Defense:
                level = &p.DefenseBonusLevel, buy = [](userdata& u) { u.DefenseBonusVoid(); };
                break;
            case Bonus::Speed:
                level = &p.SpeedBonusLevel, buy = [](userdata& u) { u.TankSpeedBonusVoid(); };
                break;
            case Bonus::Money:
                level = &p.MoneyBonusLevel, buy = [](userdata& u) { u.MoneyBonusVoid(); };
                break;
        }
        *level = c.level;
        p.money = c.money;
        buy(p);
        EXPECT_EQ(*level, c.levelAfter);
        EXPECT_EQ(p.money, c.moneyAfter);
    }
}

// After the first TankRealoaded the test never asks for a recomputation, so the new figures must
// come from the purchases themselves. The three cost 100 + 110 + 80 = 290 out of the 1000, so none
// is refused for lack of money. Damage goes from 20 to 22, and defence from 5 to 6.
TEST_F(Profile, PurchasesRecomputeTheStatistics) {
    p.tankLevel = 0;
    p.TankRealoaded();
    p.money = 1000;
    p.DamageBonusVoid();
    EXPECT_EQ(p.Damage, 22);
    p.DefenseBonusVoid();
    EXPECT_EQ(p.Defense, 6);
    p.TankSpeedBonusVoid();
    EXPECT_EQ(speeds(), (std::array<float, 3>{31, 28, 23}));
}

// The payment is the bounty plus MoneyBonus at the level: at level 3 it is 100 + 15 = 115, which
// takes the balance from 40 to 155. Starting from 40 also shows that the payment is added to the
// balance and does not replace it.
TEST_F(Profile, ABountyGetsTheFlatMoneyBonus) {
    const struct {
        int moneyLevel;
        int paid;
    } cases[] = {{0, 100}, {3, 115}, {9, 145}};
    for (const auto& c : cases) {
        p.money = 40;
        p.MoneyBonusLevel = c.moneyLevel;
        p.SendMoney(100);
        EXPECT_EQ(p.money, 40 + c.paid) << "money bonus level " << c.moneyLevel;
    }
}

// The balance has to stop at the largest int, 2147483647, because signed overflow is undefined in
// C++. The first row has room for 7 and is paid 100. In the third the balance is 0, but the bounty
// plus its bonus of 45 already exceeds the range, so limiting the final addition alone would not
// do. The last row pays nothing at the top and must stay there.
TEST_F(Profile, BountiesStopAtTheTopOfTheMoneyRange) {
    constexpr int kTop = std::numeric_limits<int>::max();
    const struct {
        int money, moneyLevel, bounty;
    } cases[] = {{2'147'483'640, 0, 100}, {2'147'483'640, 9, 1}, {0, 9, kTop}, {kTop, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.money) + " + " + std::to_string(c.bounty));
        p.money = c.money;
        p.MoneyBonusLevel = c.moneyLevel;
        p.SendMoney(c.bounty);
        EXPECT_EQ(p.money, kTop);
    }
}

// The full tables come first, so the later messages can only be due to the three entries removed.
// The expected order is Tanks, SpeedBonus, MoneyBonusPrice, which is not the order they were
// shortened in.
TEST_F(Profile, ShortTablesAreNamedWhenTheSceneIsChecked) {
    EXPECT_TRUE(p.check().empty());
    p.SpeedBonus.resize(9);
    p.MoneyBonusPrice.resize(8);
    p.Tanks.pop_back();
    const std::vector<std::string> problems = p.check();
    // Stops the test on a wrong count, since the lines below index the vector.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0], "userdata: Tanks has 2 entries, needs at least 3");
    EXPECT_EQ(problems[1], "userdata: SpeedBonus has 9 entries, needs at least 10");
    EXPECT_EQ(problems[2], "userdata: MoneyBonusPrice has 8 entries, needs at least 9");
}

}  // namespace
}  // namespace game::testing
