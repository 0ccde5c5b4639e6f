// The garage as a player meets it: the real garage template in the menu scene, pressed through
// the UI's pointer routing with the mouse or a finger.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/preference_store.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/userdata.hpp"
#include "game/ui/SelectPanelScript.hpp"
#include "game/vehicles/TankScript.hpp"
#include "tests/game/support/ui_fixtures.hpp"

namespace game::testing {
namespace {

using Saved = std::initializer_list<std::pair<std::string_view, int>>;

// Price colours expected in a bonus row: green when the money covers the price, red when it falls
// short.
constexpr tb::Color kGreen{0, 1, 0, 1};
constexpr tb::Color kRed{1, 0, 0, 1};

// One launch of the menu scene, seen from the garage.
class GarageView {
public:
    // Launches with `saved` in the store, then shows the garage as the end of a return does.
    explicit GarageView(Saved saved = {}) {
        // The saved values have to be in the store at boot, because the profile reads them at
        // launch and not when the garage appears. The tick after showing the panel gives it a
        // frame to write its labels and buttons, so a test can read them straight after
        // construction.
        world.boot(saved);
        world.object("SelectPanel").setActive(true);
        world.ticks(1);
    }

    SelectPanelScript& garage() { return world.component<SelectPanelScript>("SelectPanel"); }
    userdata& profile() { return world.component<userdata>("Profile"); }
    // t counts from 0 while the store keys and ownership flags count from 1: tank(1) is the
    // Brawler, saved under Tank2Health and Tank2Owned. There is no range check, so t must be 0, 1
    // or 2.
    TankScript& tank(int t) {
        static constexpr const char* names[] = {"Scout", "Brawler", "Titan"};
        return world.component<TankScript>("Vehicles/" + std::string(names[t]));
    }
    tb::UiButton& button(std::string_view path) {
        return world.component<tb::UiButton>(inPanel(path));
    }
    bool shown(std::string_view path) { return world.shown(inPanel(path)); }
    std::string label(std::string_view path) { return world.text(inPanel(path)); }
    tb::Color colour(std::string_view path) {
        return world.component<tb::UiText>(inPanel(path)).color;
    }
    // A press and release, then a tick for the refresh.
    bool tap(std::string_view path, int pointer = 0) {
        // The result is taken before the tick, so it tells whether the press landed, not what the
        // refresh did afterwards.
        const bool taken = world.tap(inPanel(path), pointer);
        world.ticks(1);
        return taken;
    }
    // Shows tank t by pressing the carousel's arrows.
    void showTank(int t) {
        // The direction is chosen again on each pass from the tank now selected. Two presses are
        // the longest trip, from 0 to 2, so the limit of five matters only when an arrow does not
        // respond; without it the loop would then run for ever.
        for (int guard = 0; garage().selectTank != t && guard < 5; ++guard)
            tap(garage().selectTank < t ? "SelectRight" : "SelectLeft");
        // A failed ASSERT returns from this helper alone, and the calling test carries on with its
        // next line. It also needs a function returning void, so this helper cannot hand back a
        // value.
        ASSERT_EQ(garage().selectTank, t);
    }
    int stored(std::string_view key) { return world.store().getInt(key, -1); }
    // What a relaunch would read: the store file itself, not this launch's memory.
    int onDisk(std::string_view key) {
        // Opening a second store on the same file bypasses the values held by the running launch.
        // The default of -1 keeps a key that was not written apart from a saved 0.
        return tb::PreferenceStore::open(world.dataDir() / "prefs.db").getInt(key, -1);
    }

    // Public because tests also reach past the panel, to the window size, the clock and the start
    // controller.
    MenuWorld world;

private:
    // Helper paths are relative to the panel: "Details/Name" becomes "SelectPanel/Details/Name".
    // Objects elsewhere in the scene, such as the vehicles, need their full path through world.
    static std::string inPanel(std::string_view path) { return "SelectPanel/" + std::string(path); }
};

// One launch serves the three cases in order, so the walk also proves that details left by the
// previous tank are overwritten.
TEST(Garage, CarouselShowsEachTankWithItsDetails) {
    struct Case {
        int tank;
        const char *name, *attack, *defense, *health, *speed, *repair;
    };
    // Speeds are the tank's own speed times 0.36, cut to a whole number: the Scout's 30 x 0.36 =
    // 10.8 shows as 10, where rounding would give 11.
    const Case cases[] = {
        {0, "Scout", "20", "5", "100/100", "10km/h", "100$"},
        {1, "Brawler", "35", "10", "150/150", "9km/h", "200$"},  // 27 x 0.36 truncates to 9
        {2, "Titan", "50", "20", "250/250", "7km/h", "350$"},
    };
    GarageView g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.showTank(c.tank);
        // Checks the hidden models as well as the shown one, since a model left on from the
        // previous tank would stand in the same showroom.
        for (int t = 0; t < 3; ++t)
            EXPECT_EQ(g.garage().Tanks[t]->activeSelf(), t == c.tank) << "display model " << t;
        EXPECT_EQ(g.profile().tankLevel, c.tank) << "the tank shown is the tank played";
        EXPECT_EQ(g.label("Details/Name"), c.name);
        EXPECT_EQ(g.label("Details/Attack/Value"), c.attack);
        EXPECT_EQ(g.label("Details/Defence/Value"), c.defense);
        EXPECT_EQ(g.label("Details/Health/Value"), c.health);
        EXPECT_EQ(g.label("Details/Speed/Value"), c.speed);
        EXPECT_EQ(g.label("Details/RepairButton/Price"), c.repair);
    }
}

// The carousel does not wrap. Left at tank 0 must not jump to 2, and right at tank 2 must not step
// to an index past the last model.
TEST(Garage, CarouselStopsAtBothEnds) {
    GarageView g;
    g.tap("SelectLeft");
    EXPECT_EQ(g.garage().selectTank, 0);
    g.showTank(2);
    g.tap("SelectRight");
    EXPECT_EQ(g.garage().selectTank, 2);
    EXPECT_EQ(g.label("Details/Name"), "Titan");
}

// Builds its world by hand because GarageView already runs a tick. The press comes before that
// first tick, and whatever the tick sets up must not bring tank 0 back: selection, profile, model
// and name have to agree on tank 1.
TEST(Garage, APressBeforeTheFirstTickKeepsTheCarouselInOneState) {
    MenuWorld world;
    world.boot();
    world.object("SelectPanel").setActive(true);
    EXPECT_TRUE(world.tap("SelectPanel/SelectRight"));  // the same frame the garage appears
    world.ticks(1);
    const auto& garage = world.component<SelectPanelScript>("SelectPanel");
    EXPECT_EQ(garage.selectTank, 1);
    EXPECT_EQ(world.component<userdata>("Profile").tankLevel, 1);
    EXPECT_TRUE(garage.Tanks[1]->activeSelf());
    EXPECT_EQ(world.text("SelectPanel/Details/Name"), "Brawler");
}

// 11.88 is close enough to 12 to tell cutting from rounding, and the saved level shows that the
// bonus is added before the conversion to km/h.
TEST(Garage, SpeedWithBonusIsTruncatedToWholeKilometresPerHour) {
    GarageView g({{"AttackBonusLevel", 0}, {"SpeedBonusLevel", 3}});
    EXPECT_EQ(g.label("Details/Speed/Value"), "11km/h");  // (30 + 3) x 3600 / 10000 = 11.88
}

TEST(Garage, MouseAndFingersPressAtEveryWindowSize) {
    struct Case {
        int width, height, pointer;
    };
    const Case cases[] = {{1920, 1080, 0}, {2400, 1080, 1}, {844, 390, 2}, {1280, 720, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << "x" << c.height << " pointer " << c.pointer);
        GarageView g;
        // The resize happens with the garage already on screen, so the areas that take presses
        // must follow the new window. Pressing right and then left proves both arrows and ends on
        // the starting tank.
        g.world.setWindow(c.width, c.height);
        EXPECT_TRUE(g.tap("SelectRight", c.pointer));
        EXPECT_EQ(g.garage().selectTank, 1);
        EXPECT_TRUE(g.tap("SelectLeft", c.pointer));
        EXPECT_EQ(g.garage().selectTank, 0);
    }
}

// Covers both sides of the price limit, 1500 and 1499, and a tank that is already owned. The owned
// column is the state after the presses, while buyPressable is the state before them.
TEST(Garage, BuyingATank) {
    struct Case {
        const char* name;
        Saved saved;
        bool buyPressable;
        bool owned;
        int moneyAfter;
    };
    const Case cases[] = {
        {"exactly the price", {{"AttackBonusLevel", 0}, {"UserMoney", 1500}}, true, true, 0},
        {"one below the price", {{"AttackBonusLevel", 0}, {"UserMoney", 1499}}, false, false, 1499},
        {"already owned",
         {{"AttackBonusLevel", 0}, {"UserMoney", 5000}, {"Tank2Owned", 1}},
         false,
         true,
         5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GarageView g(c.saved);
        g.showTank(1);
        // Before any press the button is hidden just for the tank owned from the start: owned is
        // true and buyPressable false. The first case is also owned in the table, but only after
        // its purchase, so its button must show here.
        EXPECT_EQ(g.shown("BuyButton"), !c.buyPressable && c.owned ? false : true);
        if (g.shown("BuyButton")) {
            EXPECT_EQ(g.label("BuyButton/Price"), "1500");
            EXPECT_EQ(g.button("BuyButton").interactable, c.buyPressable);
            g.tap("BuyButton");
        }
        // Calls the handler without going through the button, so its own checks must hold. In the
        // first case the tap has already bought the tank and left 1500 - 1500 = 0, and this second
        // call must not charge again. With 1499 it must refuse, and for the owned tank the 5000
        // must stay whole.
        g.garage().BuyButtonVoid();  // the press itself, whatever the button's state
        g.world.ticks(1);
        EXPECT_EQ(g.garage().tank2, c.owned);
        EXPECT_EQ(g.profile().money, c.moneyAfter);
        // Buy and Play trade places on ownership: one of the two is shown for the selected tank,
        // not both.
        EXPECT_EQ(g.shown("BuyButton"), !c.owned);
        EXPECT_EQ(g.shown("PlayButton"), c.owned);
    }
}

TEST(Garage, ABoughtTankIsSavedAtOnceAndOwnedAtTheNextLaunch) {
    {
        GarageView g({{"AttackBonusLevel", 0}, {"UserMoney", 1600}});
        g.showTank(1);
        g.tap("BuyButton");
        EXPECT_TRUE(g.garage().tank2);
        // Both reads take place while the launch is still running, so a save made only on closing
        // would fail them. The money left is 1600 - 1500 = 100.
        EXPECT_EQ(g.onDisk("Tank2Owned"), 1) << "saved with the purchase, not at quit";
        EXPECT_EQ(g.onDisk("UserMoney"), 100);
    }
    GarageView relaunch({{"AttackBonusLevel", 0}, {"Tank2Owned", 1}});
    EXPECT_TRUE(relaunch.garage().tank2);
    relaunch.showTank(1);
    EXPECT_TRUE(relaunch.shown("PlayButton"));
}

// Each tank is settled by itself. A missing key leaves the authored flag, which is true for the
// first tank and false for the other two; a stored 0 overrides even the first tank's true.
TEST(Garage, OwnershipComesFromTheStoreOrElseTheAuthoredFlags) {
    struct Case {
        const char* name;
        Saved saved;
        bool tank1, tank2, tank3;
    };
    // In the last case the stored 7 does not count as owned, and the second tank ends as false,
    // just as it would with no key.
    const Case cases[] = {
        {"no ownership keys (an older store)", {{"AttackBonusLevel", 0}}, true, false, false},
        {"bought second and third",
         {{"Tank1Owned", 1}, {"Tank2Owned", 1}, {"Tank3Owned", 1}},
         true,
         true,
         true},
        {"first not owned", {{"Tank1Owned", 0}, {"Tank3Owned", 1}}, false, false, true},
        {"a value other than 0 or 1", {{"Tank2Owned", 7}}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GarageView g(c.saved);
        EXPECT_EQ(g.garage().tank1, c.tank1);
        EXPECT_EQ(g.garage().tank2, c.tank2);
        EXPECT_EQ(g.garage().tank3, c.tank3);
    }
}

// Repair prices are 100, 200 and 350 by tank. The money column follows from them: 500 - 200 = 300
// for the destroyed Brawler and 500 - 100 = 400 for the damaged Scout, while 199 is one short of
// 200. Damage alone does not stop a tank from playing, but zero health does.
TEST(Garage, RepairingATank) {
    struct Case {
        const char* name;
        int tank;
        Saved saved;
        bool playPressable;
        bool repairPressable;
        const char* healthAfter;
        int moneyAfter;
        bool repaired;
    };
    const Case cases[] = {
        {"destroyed",
         1,
         {{"AttackBonusLevel", 0},
          {"UserMoney", 500},
          {"Tank2Owned", 1},
          {"Tank1Health", 100},
          {"Tank2Health", 0}},
         false,
         true,
         "150/150",
         300,
         true},
        {"destroyed, money short of the price",
         1,
         {{"AttackBonusLevel", 0},
          {"UserMoney", 199},
          {"Tank2Owned", 1},
          {"Tank1Health", 100},
          {"Tank2Health", 0}},
         false,
         false,
         "0/150",
         199,
         false},
        {"damaged",
         0,
         {{"AttackBonusLevel", 0}, {"UserMoney", 500}, {"Tank1Health", 40}},
         true,
         true,
         "100/100",
         400,
         true},
        {"full health",
         0,
         {{"AttackBonusLevel", 0}, {"UserMoney", 500}, {"Tank1Health", 100}},
         true,
         false,
         "100/100",
         500,
         false},
        {"not owned",
         2,
         {{"AttackBonusLevel", 0}, {"UserMoney", 5000}, {"Tank1Health", 100}, {"Tank3Health", 0}},
         false,
         false,
         "0/250",
         5000,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GarageView g(c.saved);
        g.showTank(c.tank);
        // A tank the player does not own has no Play button on show, so that case skips this check
        // and its playPressable value is not compared.
        if (g.shown("PlayButton")) {
            EXPECT_EQ(g.button("PlayButton").interactable, c.playPressable);
        }
        EXPECT_EQ(g.button("Details/RepairButton").interactable, c.repairPressable);
        // Every press rewrites the details, whatever the repair did.
        g.world.component<tb::UiText>("SelectPanel/Details/Health/Value").text = "stale";
        g.tap("Details/RepairButton");
        // After a successful tap this is a second repair of a full tank and must cost nothing: the
        // destroyed case stays at 300 although that would pay the 200 again. In the refused cases
        // it shows that the handler turns the repair down by itself.
        g.garage().TankRepair();  // the press itself, whatever the button's state
        g.world.ticks(1);
        EXPECT_EQ(g.label("Details/Health/Value"), c.healthAfter);
        EXPECT_EQ(g.profile().money, c.moneyAfter);
        if (c.repaired) {
            EXPECT_EQ(g.onDisk("UserMoney"), c.moneyAfter) << "a repair is saved at once";
            // For the destroyed tank Play was not pressable a few lines above, so the repair has
            // to refresh that button too.
            EXPECT_TRUE(g.button("PlayButton").interactable) << "a repaired tank can play";
        }
    }
}

// The first tank leaves the repair button pressable, and that state must be worked out again on
// moving. For the second tank the damage and the 5000 would both allow a repair, so ownership is
// the one thing left to refuse it.
TEST(Garage, RepairIsNotCarriedOverToATankThePlayerDoesNotOwn) {
    GarageView g(
        {{"AttackBonusLevel", 0}, {"UserMoney", 5000}, {"Tank1Health", 30}, {"Tank2Health", 0}});
    EXPECT_TRUE(g.button("Details/RepairButton").interactable);
    g.tap("SelectRight");  // to the second tank, not owned and destroyed
    EXPECT_FALSE(g.button("Details/RepairButton").interactable);
    g.tap("Details/RepairButton");
    EXPECT_EQ(g.tank(1).TankHealth, 0);
    EXPECT_EQ(g.profile().money, 5000);
}

// A null price means the label is compared with the profile's own price list, so the numbers are
// not repeated here. The amounts are picked to fall on the same side of the price in the four
// rows: 600 covers each level 8 price and 350 covers none.
TEST(Garage, BonusRowsShowThePriceOrMax) {
    struct Case {
        const char* name;
        int level;
        int money;
        const char* price;  // of every row at that level
        bool buttonShown;
        bool pressable;
        tb::Color colour;
    };
    const Case cases[] = {
        {"level 0, affordable", 0, 250, nullptr, true, true, kGreen},
        {"level 8, affordable", 8, 600, nullptr, true, true, kGreen},
        {"level 8, too dear", 8, 350, nullptr, true, false, kRed},
        {"level 9", 9, 5000, "MAX", false, false, kGreen},
    };
    // The pointer to member lets one loop read a different price list for each row from the same
    // profile.
    struct Row {
        const char* path;
        const char* key;
        std::vector<int> userdata::*prices;
    };
    const Row rows[] = {
        {"Upgrades/Attack", "AttackBonusLevel", &userdata::AttackBonusPrice},
        {"Upgrades/Defense", "DefenseBonusLevel", &userdata::DefenseBonusPrice},
        {"Upgrades/Speed", "SpeedBonusLevel", &userdata::SpeedBonusPrice},
        {"Upgrades/MoneyBonus", "MoneyBonusLevel", &userdata::MoneyBonusPrice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GarageView g({{"AttackBonusLevel", c.level},
                      {"DefenseBonusLevel", c.level},
                      {"SpeedBonusLevel", c.level},
                      {"MoneyBonusLevel", c.level},
                      {"UserMoney", c.money}});
        for (const Row& r : rows) {
            SCOPED_TRACE(r.path);
            const std::string row = r.path;
            const std::string price =
                c.price ? c.price : std::to_string(((g.profile()).*(r.prices))[c.level]);
            EXPECT_EQ(g.label(row + "/Price"), price);
            EXPECT_EQ(g.shown(row + "/Buy"), c.buttonShown);
            // Once the button is gone its state and the price colour are not compared, so the
            // colour in the level 9 case has no effect.
            if (c.buttonShown) {
                EXPECT_EQ(g.button(row + "/Buy").interactable, c.pressable);
                EXPECT_EQ(g.colour(row + "/Price"), c.colour);
            }
        }
        EXPECT_EQ(g.label("TopBar/Money/MoneyText"), std::to_string(c.money));
    }
}

// The money matches the price exactly, so this also covers the limit: 500 - 500 = 0 must be
// accepted. Level 9 is the top, where the row changes from a price to MAX.
TEST(Garage, BuyingTheLastBonusLevelShowsMaxAndHidesTheButton) {
    GarageView g({{"AttackBonusLevel", 8}, {"UserMoney", 500}});
    EXPECT_EQ(g.label("Upgrades/Attack/Price"), "500");
    g.tap("Upgrades/Attack/Buy");
    EXPECT_EQ(g.profile().AttackBonusLevel, 9);
    EXPECT_EQ(g.profile().money, 0);
    EXPECT_EQ(g.label("Upgrades/Attack/Price"), "MAX");
    EXPECT_FALSE(g.shown("Upgrades/Attack/Buy"));
    EXPECT_EQ(g.label("TopBar/Money/MoneyText"), "0");
}

TEST(Garage, ABonusPurchaseLeavesTheDetailsUntilTheCarouselMoves) {
    GarageView g({{"AttackBonusLevel", 0}, {"UserMoney", 250}});
    g.tap("Upgrades/Attack/Buy");
    EXPECT_EQ(g.profile().AttackBonusLevel, 1);
    EXPECT_EQ(g.label("Details/Attack/Value"), "20") << "not rewritten by the purchase";
    // Moving away and back returns to the same tank but makes the carousel write its details
    // again. The first attack level adds 2, so 20 becomes 22.
    g.tap("SelectRight");
    g.tap("SelectLeft");
    EXPECT_EQ(g.label("Details/Attack/Value"), "22");
}

// The setting reads the opposite way to its name: lockMaps 0 hides the map buttons and keeps the
// saved level, while lockMaps 1 shows them and lets the player choose.
TEST(Garage, MapButtonsWhileLockedAndOnceUnlocked) {
    {
        GarageView locked({{"AttackBonusLevel", 0}, {"MapLevel", 2}, {"lockMaps", 0}});
        for (const char* map : {"Maps/Map1", "Maps/Map2", "Maps/Map3"})
            EXPECT_FALSE(locked.shown(map)) << map;
        EXPECT_EQ(locked.profile().level, 2) << "played in order";
    }
    GarageView open({{"AttackBonusLevel", 0}, {"MapLevel", 2}, {"lockMaps", 1}});
    EXPECT_EQ(open.profile().level, 0) << "every showing selects the first map";
    EXPECT_TRUE(open.shown("Maps/Map1/Selected"));
    // Button names count from 1 and the profile's level from 0, so Map3 selects level 2.
    EXPECT_TRUE(open.tap("Maps/Map3"));
    EXPECT_EQ(open.profile().level, 2);
    EXPECT_FALSE(open.shown("Maps/Map1/Selected"));
    EXPECT_TRUE(open.shown("Maps/Map3/Selected"));
    // Valid levels are 0 to 2. An index of 3 must be ignored, leaving both the level and the
    // selected mark where they were.
    open.garage().SelectMap(3);  // past the last map
    EXPECT_EQ(open.profile().level, 2);
    EXPECT_TRUE(open.shown("Maps/Map3/Selected"));
}

// Uses the world directly so the health can be read before the garage is shown. The 12 differs
// from the stored 40, so a second restore on showing the panel would be noticed.
TEST(Garage, SavedHealthsAreRestoredOnceWhenTheProfileLoads) {
    MenuWorld world;
    world.boot({{"AttackBonusLevel", 0}, {"Tank1Health", 40}});
    auto& first = world.component<TankScript>("Vehicles/Scout");
    EXPECT_EQ(first.TankHealth, 40) << "restored at launch, garage still hidden";
    // A level is played before the garage is first shown: the tank is hit, then repaired...
    first.TankHealth = 12;
    world.ticks(10);
    world.object("SelectPanel").setActive(true);
    world.ticks(1);
    EXPECT_EQ(first.TankHealth, 12) << "the store's older value must not come back";
    EXPECT_EQ(world.text("SelectPanel/Details/Health/Value"), "12/100");
}

TEST(Garage, TakesNoInputWhileALoadingSequenceRuns) {
    GarageView g({{"AttackBonusLevel", 0}, {"UserMoney", 5000}});
    g.world.component<StartControllerScript>("StartController").SetupGame();
    // Half a second puts the presses inside the sequence rather than on its first frame.
    g.world.seconds(0.5);
    g.tap("SelectRight");
    g.garage().BuyButtonVoid();
    EXPECT_EQ(g.garage().selectTank, 0);
    EXPECT_EQ(g.profile().tankLevel, 0);
    EXPECT_EQ(g.profile().money, 5000);
    for (const char* control : {"SelectRight", "PlayButton", "Upgrades/Attack/Buy"})
        EXPECT_FALSE(g.button(control).interactable) << control;
    g.world.seconds(4);
    // By now 4.5 seconds have passed. Checking that the sequence is over comes first, so a button
    // that is still disabled points to the refresh and not to a sequence that ran long.
    EXPECT_FALSE(g.world.component<StartControllerScript>("StartController").InSequence());
    EXPECT_TRUE(g.button("SelectRight").interactable) << "given back after the sequence";
}

}  // namespace
}  // namespace game::testing
