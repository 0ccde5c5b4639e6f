/*
 * Checks which single step the garage logic picks for a given state of money, tanks, upgrades,
 * bombs and videos. Every case takes the same first visit, changes a few fields and asks for one
 * decision. The step is not carried out, so a sequence such as showing a tank and then buying it
 * appears as separate cases with the state set by hand.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/autopilot/garage_plan.hpp"

namespace tb::autopilot {
namespace {

// A first visit: the first tank owned and whole, 250 money, every upgrade at level 0.
GarageState firstVisit() {
    GarageState s;
    s.money = 250;
    // The five lists from here to fullHealth have one entry per tank, in the same tank order; a
    // case that adds a tank must keep them in step.
    s.owned = {true, false, false};
    s.price = {0, 1500, 4000};
    s.repairPrice = {60, 120, 200};
    s.health = {120, 200, 320};
    s.fullHealth = {120, 200, 320};
    // One price per upgrade, attack first and defence second. Attack at 150 leaves 100 of the 250
    // money, which still covers the first tank's repair at 60.
    s.upgradePrice = {150, 120, 100, 200};
    // Both videos are on offer from the start, so a case that wants one missing has to switch it
    // off.
    s.bombVideoOffered = true;
    s.moneyVideoOffered = true;
    return s;
}

TEST(GaragePlan, EachSituationLeadsToItsStep) {
    struct Case {
        const char* situation;
        std::function<void(GarageState&)> make;
        GarageStep step;
        // Compared only when the step is BuyUpgrade; the other cases leave the default.
        Upgrade upgrade = Upgrade::Attack;
    };
    // The reserve is the repair price of the tank. With 170 money, defence at 120 would leave 50,
    // less than the 60 needed, so nothing is bought. The third upgrade at 100 would leave 70, yet
    // the expected step is still the bomb video.
    const Case cases[] = {
        {"money beyond the repair reserve buys attack first", [](GarageState&) {},
         GarageStep::BuyUpgrade, Upgrade::Attack},
        {"defence catches up with attack",
         [](GarageState& s) {
             // Attack is one level ahead, so defence is next: 250 less 120 leaves 130, above the
             // reserve of 60.
             s.upgradeLevel = {1, 0, 0, 0};
         },
         GarageStep::BuyUpgrade, Upgrade::Defense},
        {"the other of the two when the first is out of reach",
         [](GarageState& s) {
             // Attack at 300 is beyond the 250 money, while defence at 150 leaves 100.
             s.upgradePrice = {300, 150, 100, 200};
         },
         GarageStep::BuyUpgrade, Upgrade::Defense},
        {"the repair reserve is never spent", [](GarageState& s) { s.money = 170; },
         GarageStep::WatchBombVideo},
        {"no bombs: a rewarded video for them", [](GarageState& s) { s.money = 0; },
         GarageStep::WatchBombVideo},
        {"bombs already got this visit",
         [](GarageState& s) {
             s.money = 0;
             // The video is still offered, but having watched it once this visit rules it out, so
             // play starts even without bombs.
             s.bombVideoWatched = true;
         },
         GarageStep::Play},
        {"bombs in stock",
         [](GarageState& s) {
             s.money = 0;
             s.bombs = 4;
         },
         GarageStep::Play},
        {"every upgrade at the top",
         [](GarageState& s) {
             // A price of -1 marks an upgrade that cannot be raised further; it must not be taken
             // for something cheap.
             s.upgradePrice = {-1, -1, -1, -1};
             s.bombs = 2;
         },
         GarageStep::Play},
        {"a damaged tank is repaired before anything is bought",
         [](GarageState& s) { s.health[0] = 50; }, GarageStep::Repair},
        {"a damaged tank plays on when the repair is out of reach",
         [](GarageState& s) {
             s.health[0] = 50;
             // 10 does not cover the repair at 60, but with 50 health left the tank can still
             // play.
             s.money = 10;
             s.bombs = 1;
         },
         GarageStep::Play},
        {"a destroyed tank is repaired",
         [](GarageState& s) {
             s.health[0] = 0;
             // Money equal to the price is enough: 60 pays for a repair of 60.
             s.money = 60;
         },
         GarageStep::Repair},
        {"a destroyed tank with no money for it: a video for money",
         [](GarageState& s) {
             s.health[0] = 0;
             // No health means no play, and 20 does not cover 60, so money has to come first.
             s.money = 20;
         },
         GarageStep::WatchMoneyVideo},
        {"and nothing to be done without one",
         [](GarageState& s) {
             s.health[0] = 0;
             s.money = 20;
             s.moneyVideoOffered = false;
         },
         GarageStep::Stuck},
        {"a better tank and its repair affordable: the carousel goes to it",
         [](GarageState& s) { s.money = 1700; }, GarageStep::ShowRight},
        {"and it is bought once shown",
         [](GarageState& s) {
             // The second tank costs 1500 and its repair 120, together 1620, which 1700 covers.
             // The third, at 4000, is out of reach.
             s.money = 1700;
             s.shown = 1;
         },
         GarageStep::BuyTank},
        {"the best tank affordable is the one gone for",
         [](GarageState& s) {
             // The third tank and its repair come to 4200, within 5000, so the carousel moves past
             // the second tank although that one could be bought on the spot.
             s.money = 5000;
             s.shown = 1;
         },
         GarageStep::ShowRight},
        {"the carousel comes back from a tank not bought", [](GarageState& s) { s.shown = 2; },
         GarageStep::ShowLeft},
        {"a bought tank is played rather than the first",
         [](GarageState& s) {
             s.owned = {true, true, false};
             s.money = 0;
             s.bombs = 1;
         },
         GarageStep::ShowRight},
        {"a destroyed better tank is passed over for a whole one when its repair is too dear",
         [](GarageState& s) {
             s.owned = {true, true, false};
             // Repairing the second tank costs 120 and there is 100, so the choice falls on the
             // whole first tank, which is already shown.
             s.health[1] = 0;
             s.money = 100;
             s.bombs = 1;
         },
         GarageStep::Play},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        GarageState s = firstVisit();
        c.make(s);
        const GarageDecision d = decideInGarage(s);
        // Compared as integers, so a failure prints plain numbers for the two steps.
        EXPECT_EQ(static_cast<int>(d.step), static_cast<int>(c.step));
        if (c.step == GarageStep::BuyUpgrade) {
            EXPECT_EQ(static_cast<int>(d.upgrade), static_cast<int>(c.upgrade));
        }
    }
}

}  // namespace
}  // namespace tb::autopilot
