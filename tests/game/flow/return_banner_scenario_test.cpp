// The game's own scene: each of the three roads back to the garage (the back control, the tank's
// death, the last gate of a cleared map) tells the player on the return's tip line what
// happened, and only a cleared map shows the win banner with the towers and the balance, while
// the loading texts keep their steps.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui_text.hpp"
#include "game/enemies/TowerScript.hpp"
#include "game/flow/LevelData.hpp"
#include "game/flow/MapLastGate.hpp"
#include "game/flow/MapScript.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/saved_progress.hpp"
#include "game/flow/userdata.hpp"
#include "game/ui/ReturnBanner.hpp"
#include "game/vehicles/TankScript.hpp"
#include "tests/game/support/game_world.hpp"

namespace game::testing {
namespace {

// The fixture starts each test out on the first map, reached from the garage through the game's
// own start. A test then takes one road back and reads the tip, the banner and the loading text
// from the scene by object name. The accessors look their objects up at each call and keep no
// references, so they follow the map copy and the active tank as these change; map() needs a map
// to be entered.
class ReturnRoads : public ::testing::Test {
protected:
    ReturnRoads() {
        // The progress has to be in the store before the scene loads, because the profile takes
        // its values from there as it starts. Map level 0 with lockMaps 0 makes the first map the
        // one played, matching the Levels.at(0) in level().
        world.store().setInt(progress_keys::MapLevel, 0);
        world.store().setInt(progress_keys::lockMaps, 0);
        world.loadGameScene();
        world.frames(3);
        // Set after the first frames, when the stored values have already been loaded and can no
        // longer overwrite it.
        profile().money = 900;
        flow().SetupGame();
        // Lets the loading that SetupGame begins run out, so that the tests start on the map.
        world.run(4.2);
    }

    userdata& profile() { return world.component<userdata>("Profile"); }
    StartControllerScript& flow() {
        return world.component<StartControllerScript>("StartController");
    }
    TankScript& tank() { return *profile().activeTank->getComponent<TankScript>(); }
    LevelData& level() { return *flow().Levels.at(0); }
    MapScript& map() { return *level().CloneMap->getComponent<MapScript>(); }
    const ReturnBanner& banner() { return world.component<ReturnBanner>("ReturnHint"); }
    std::string tip() { return world.component<tb::UiText>("ReturnHint").text; }
    std::string loading() { return world.component<tb::UiText>("LoadingText").text; }
    bool bannerShown() { return world.shown("ClearedBanner"); }

    // Takes the map's real ending: it destroys the towers, checks the count, then puts the tank on
    // the gate and waits for the return to begin. A failed ASSERT in here leaves this function
    // only, so the calling test carries on with its own checks.
    void clearTheMapAndDriveIntoItsGate() {
        tb::SceneObject& slots = *map().TowerParent;
        for (std::size_t i = 0; i < slots.childCount(); ++i) {
            // A slot may be empty, and then has no child(0) to ask for. A slot whose child is not
            // a tower is passed over by the null test that follows.
            if (slots.child(i).childCount() == 0) continue;
            if (auto* tower = slots.child(i).child(0).getComponent<TowerScript>())
                tower->TakeDamage(100000);
        }
        world.frames(2, kFrame);
        ASSERT_LE(map().towerCount, 0) << "every tower of the map is down";
        const MapLastGate* gate = nullptr;
        // Gates that are inactive in the hierarchy are passed over, so that the tank is not sent
        // to one that is not in play.
        for (tb::SceneObject* o : world.scene().ordered()) {
            if (auto* g = o->getComponent<MapLastGate>(); g && o->activeInHierarchy()) gate = g;
        }
        ASSERT_NE(gate, nullptr);
        profile().activeTank->transform().setPosition(gate->transform().position());
        // The gate gets up to 30 frames to notice the tank. Stopping at the first frame that shows
        // the panel keeps the return near its beginning, which the timed checks on the loading
        // text rely on.
        for (int i = 0; i < 30 && !world.shown("LoadingPanel"); ++i)
            world.frames(1, kFrame);
        ASSERT_TRUE(world.shown("LoadingPanel")) << "the gate finished the map";
    }

    GameWorld world;
};

// The other tests tell the roads apart by comparing the tip line with these texts, so two equal
// tips would let a wrong cause pass unnoticed.
TEST_F(ReturnRoads, TheThreeTipsAreAuthoredAndTellTheRoadsApart) {
    EXPECT_FALSE(banner().backTip.empty());
    EXPECT_NE(banner().backTip, banner().destroyedTip);
    EXPECT_NE(banner().backTip, banner().clearedTip);
    EXPECT_NE(banner().destroyedTip, banner().clearedTip);
}

TEST_F(ReturnRoads, BackSaysBackToTheGarageWithoutABanner) {
    flow().BackMenuVoid();
    world.frames(1, kFrame);
    EXPECT_TRUE(world.shown("ReturnHint"));
    EXPECT_EQ(tip(), banner().backTip);
    EXPECT_FALSE(bannerShown());
}

TEST_F(ReturnRoads, ADeathSaysTheTankWasDestroyed) {
    // Far more damage than a tank's health, so one hit is enough. The return follows a death after
    // a delay, hence the 3.1 seconds before the tip is read.
    tank().TakeADamage(100000);
    world.run(3.1);
    ASSERT_TRUE(world.shown("ReturnHint"));
    EXPECT_EQ(tip(), banner().destroyedTip);
    EXPECT_FALSE(bannerShown());

    // The next visit, back by the control, says so again: the cause is the return's own.
    world.run(4.0);
    // The tank gets its full health back so that the second visit ends by the back control and not
    // by the earlier damage.
    tank().TankHealth = tank().TankTotalHealth;
    flow().SetupGame();
    world.run(4.2);
    flow().BackMenuVoid();
    world.frames(1, kFrame);
    EXPECT_EQ(tip(), banner().backTip);
}

TEST_F(ReturnRoads, AClearedMapShowsTheBannerWithWhatWasWonOverTheReturn) {
    // Read while the map is still whole, and required to be above 0, since a text of 0/0 would say
    // nothing about towers counted.
    const int total = map().totalTower;
    ASSERT_GT(total, 0);
    clearTheMapAndDriveIntoItsGate();
    // The balance must equal BonusMoney exactly, and not the 900 from the fixture plus that bonus.
    EXPECT_EQ(profile().money, level().BonusMoney) << "the finish sets the balance";
    EXPECT_EQ(tip(), banner().clearedTip);
    ASSERT_TRUE(bannerShown());
    const std::string detail = world.component<tb::UiText>("ClearedBanner/Detail").text;
    EXPECT_NE(detail.find(std::to_string(total) + "/" + std::to_string(total)), std::string::npos)
        << detail;
    EXPECT_NE(detail.find(std::to_string(level().BonusMoney)), std::string::npos) << detail;
    EXPECT_EQ(world.component<tb::UiText>("ClearedBanner/Title").text, "MAP CLEARED");

    // The return keeps its texts and its four seconds; the banner goes with it.
    EXPECT_EQ(loading(), "Loading");
    // The steps add up to 1.0, then 3.0, then 4.05 seconds: one dot after the first, three after
    // the second, and the garage just past the fourth second.
    world.run(1.0);
    EXPECT_EQ(loading(), "Loading.");
    EXPECT_TRUE(bannerShown());
    world.run(2.0);
    EXPECT_EQ(loading(), "Loading...");
    EXPECT_TRUE(bannerShown());
    world.run(1.05);
    EXPECT_TRUE(world.shown("Garage"));
    EXPECT_FALSE(bannerShown());
}

// Calls detail() without a scene. Seven of eight towers makes a swap of {towers} and {total}
// visible, which equal numbers would hide, and {balance} stands twice so that replacing just its
// first occurrence fails.
TEST(ReturnBannerDetail, FillsEveryPlaceholder) {
    const ReturnReport won{ReturnCause::Cleared, 7, 8, 1500};
    EXPECT_EQ(ReturnBanner::detail("{towers}/{total} towers, {balance} ({balance})", won),
              "7/8 towers, 1500 (1500)");
}

}  // namespace
}  // namespace game::testing
