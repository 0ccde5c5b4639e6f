// The stored progress: first run, relaunch through the store file, the clamps on load, the
// ownership keys, and the moments a save happens.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/flow/SaveController.hpp"
#include "game/flow/saved_progress.hpp"
#include "tests/game/support/flow_fixtures.hpp"

namespace game::testing {
namespace {

namespace keys = progress_keys;
using SavedProgress = FlowScene;

// The store file as the next launch would find it on disk.
tb::PreferenceStore onDisk(GameWorld& world) {
    return tb::PreferenceStore::open(world.store().file());
}

constexpr std::string_view kEverySavedKey[] = {
    "AttackBonusLevel", "DefenseBonusLevel", "SpeedBonusLevel", "MoneyBonusLevel", "UserMoney",
    "TankLevel",        "BombCount",         "Tank1Health",     "Tank2Health",     "Tank3Health",
    "MapLevel",         "lockMaps",          "Tank1Owned",      "Tank2Owned",      "Tank3Owned"};

TEST_F(SavedProgress, AnEmptyStoreGivesTheFirstRunProfile) {
    boot();
    const userdata& p = game.profile();
    EXPECT_EQ(p.money, 250);
    EXPECT_EQ(p.bombCount, 0);
    EXPECT_EQ(p.AttackBonusLevel, 0);
    EXPECT_EQ(p.DefenseBonusLevel, 0);
    EXPECT_EQ(p.SpeedBonusLevel, 0);
    EXPECT_EQ(p.MoneyBonusLevel, 0);
    EXPECT_EQ(p.level, 0);
    EXPECT_FALSE(p.lockMaps);
    EXPECT_EQ(p.tankLevel, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(game.tank(i).TankHealth, p.TankHealthDefault[i]) << "tank " << i;
        EXPECT_EQ(game.tank(i).TankTotalHealth, p.TankHealthDefault[i]) << "tank " << i;
    }
    EXPECT_FALSE(world.store().hasKey(keys::AttackBonusLevel)) << "nothing saved by loading";
}

TEST_F(SavedProgress, AnAbsentKeyBesideAStoredProfileReadsAsZero) {
    boot({{keys::AttackBonusLevel, 1}});
    EXPECT_EQ(game.profile().AttackBonusLevel, 1);
    EXPECT_EQ(game.profile().money, 0) << "not the first-run 250";
}

TEST_F(SavedProgress, ProgressSurvivesARelaunchThroughTheStoreFile) {
    boot();
    userdata& p = game.profile();
    p.money = 1234;
    p.bombCount = 3;
    p.AttackBonusLevel = 2;
    p.DefenseBonusLevel = 4;
    p.SpeedBonusLevel = 6;
    p.MoneyBonusLevel = 8;
    p.level = 2;
    p.tankLevel = 2;
    game.tank(1).TankHealth = 70;
    game.tank(2).TankHealth = 0;
    game.garage().tank2 = true;
    game.scene().broadcastQuit();

    GameWorld nextLaunch;
    handStoreTo(world, nextLaunch);
    FlowSceneView next(nextLaunch);
    ASSERT_EQ(next.boot(), "");
    const userdata& q = next.profile();
    EXPECT_EQ(q.money, 1234);
    EXPECT_EQ(q.bombCount, 3);
    EXPECT_EQ(q.AttackBonusLevel, 2);
    EXPECT_EQ(q.DefenseBonusLevel, 4);
    EXPECT_EQ(q.SpeedBonusLevel, 6);
    EXPECT_EQ(q.MoneyBonusLevel, 8);
    EXPECT_EQ(q.level, 2);
    EXPECT_EQ(q.tankLevel, 0) << "the carousel starts at the first tank at every launch";
    EXPECT_EQ(next.tank(0).TankHealth, 100);
    EXPECT_EQ(next.tank(1).TankHealth, 70);
    EXPECT_EQ(next.tank(2).TankHealth, 0);
    EXPECT_TRUE(next.garage().tank2) << "a bought tank stays bought";
    EXPECT_FALSE(next.garage().tank3);
}

struct ClampCase {
    std::string_view key;
    int stored;
    std::function<int(FlowSceneView&)> loaded;
    int expected;
};

int field(int userdata::*member, FlowSceneView& game) {
    return game.profile().*member;
}

TEST(SavedProgressClamps, OutOfRangeValuesAreBroughtIntoRangeAndNamed) {
    auto of = [](int userdata::*member) {
        return [member](FlowSceneView& game) { return field(member, game); };
    };
    auto health = [](int tank) {
        return [tank](FlowSceneView& game) { return game.tank(tank).TankHealth; };
    };
    const ClampCase cases[] = {
        {keys::AttackBonusLevel, 12, of(&userdata::AttackBonusLevel), 9},
        {keys::AttackBonusLevel, -3, of(&userdata::AttackBonusLevel), 0},
        {keys::DefenseBonusLevel, 10, of(&userdata::DefenseBonusLevel), 9},
        {keys::SpeedBonusLevel, -1, of(&userdata::SpeedBonusLevel), 0},
        {keys::MoneyBonusLevel, 99, of(&userdata::MoneyBonusLevel), 9},
        {keys::UserMoney, -50, of(&userdata::money), 0},
        {keys::BombCount, -2, of(&userdata::bombCount), 0},
        {keys::MapLevel, 7, of(&userdata::level), 3},
        {keys::MapLevel, -1, of(&userdata::level), 0},
        {keys::TankHealth[0], -5, health(0), 0},
        {keys::TankHealth[1], 999, health(1), 150},
        {keys::TankHealth[2], 251, health(2), 250},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " stored as " + std::to_string(c.stored));
        GameWorld world;
        FlowSceneView game(world);
        tb::LogCapture log;
        // Every key present and in range but the one under test.
        ASSERT_EQ(game.boot({{keys::AttackBonusLevel, 1},
                             {keys::UserMoney, 10},
                             {keys::TankHealth[0], 1},
                             {keys::TankHealth[1], 1},
                             {keys::TankHealth[2], 1},
                             {c.key, c.stored}}),
                  "");
        EXPECT_EQ(c.loaded(game), c.expected);
        EXPECT_EQ(log.count("saved progress: \"" + std::string(c.key) + "\" was "), 1u);
        EXPECT_EQ(log.count("saved progress: "), 1u) << "one line, for that key only";
    }
}

TEST(SavedProgressClamps, InRangeValuesLoadAsStoredWithoutAWord) {
    GameWorld world;
    FlowSceneView game(world);
    tb::LogCapture log;
    ASSERT_EQ(game.boot({{keys::AttackBonusLevel, 9},
                         {keys::MapLevel, 3},
                         {keys::UserMoney, 0},
                         {keys::TankHealth[0], 100},
                         {keys::TankHealth[1], 0},
                         {keys::TankHealth[2], 250}}),
              "");
    EXPECT_EQ(game.profile().AttackBonusLevel, 9);
    EXPECT_EQ(game.tank(1).TankHealth, 0);
    EXPECT_EQ(log.count("saved progress: "), 0u);
}

TEST(SavedProgressFlags, LockMapsLoadsOnlyFromZeroOrOne) {
    const struct {
        int stored;
        bool authored;
        bool expected;
    } cases[] = {{1, false, true}, {0, true, false}, {2, true, true}, {2, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("lockMaps stored as " + std::to_string(c.stored));
        GameWorld world;
        FlowSceneView game(world);
        ASSERT_EQ(game.load({{keys::AttackBonusLevel, 0}, {keys::lockMaps, c.stored}}), "");
        game.profile().lockMaps = c.authored;
        game.ticks(1);
        EXPECT_EQ(game.profile().lockMaps, c.expected);
    }
}

TEST(SavedProgressFlags, OwnershipKeysOverTheAuthoredOwnership) {
    const struct {
        const char* what;
        SavedValues saved;
        std::array<bool, 3> owned;
    } cases[] = {
        {"a store from before ownership was saved",
         {{keys::AttackBonusLevel, 0}},
         {true, false, false}},
        {"tanks bought", {{keys::TankOwned[1], 1}, {keys::TankOwned[2], 1}}, {true, true, true}},
        {"only the stored flag changes", {{keys::TankOwned[0], 0}}, {false, false, false}},
        {"a value other than 0 or 1", {{keys::TankOwned[1], 5}}, {true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameWorld world;
        FlowSceneView game(world);
        ASSERT_EQ(game.boot(c.saved), "");
        const SelectPanelScript& garage = game.garage();
        EXPECT_EQ((std::array<bool, 3>{garage.tank1, garage.tank2, garage.tank3}), c.owned);
    }
}

struct SaveMoment {
    const char* what;
    std::function<void(FlowSceneView&)> act;
};

TEST_F(SavedProgress, EverySaveMomentWritesTheWholeProgressToTheFile) {
    const SaveMoment moments[] = {
        {"going to the background or losing focus",
         [](FlowSceneView& g) { g.scene().broadcastPause(true); }},
        {"quitting", [](FlowSceneView& g) { g.scene().broadcastQuit(); }},
        {"disabling the save",
         [](FlowSceneView& g) {
             g.object("Profile").getComponent<SaveController>()->setEnabled(false);
         }},
        {"the end of a return to the garage",
         [](FlowSceneView& g) {
             g.play();
             g.back();
         }},
        {"a bonus purchase", [](FlowSceneView& g) { g.profile().DamageBonusVoid(); }},
        {"a tank purchase",
         [](FlowSceneView& g) {
             g.garage().SelectRightVoid();
             g.garage().BuyButtonVoid();
         }},
    };
    for (const SaveMoment& m : moments) {
        SCOPED_TRACE(m.what);
        GameWorld world;
        FlowSceneView game(world);
        ASSERT_EQ(game.boot(), "");
        game.profile().money = 777;
        game.profile().bombCount = 4;
        m.act(game);
        const tb::PreferenceStore file = onDisk(world);
        for (std::string_view key : kEverySavedKey)
            EXPECT_TRUE(file.hasKey(key)) << key;
        EXPECT_EQ(file.getInt(keys::UserMoney), game.profile().money);
        EXPECT_EQ(file.getInt(keys::BombCount), 4);
        EXPECT_EQ(file.getInt(keys::TankHealth[2]), 250);
    }
}

TEST_F(SavedProgress, ComingBackFromTheBackgroundWritesNothing) {
    boot();
    game.scene().broadcastPause(false);
    game.seconds(1.0);
    EXPECT_FALSE(onDisk(world).hasKey(keys::AttackBonusLevel));
}

TEST_F(SavedProgress, ASaveBeforeTheProfileHasLoadedKeepsTheStoredProgress) {
    load({{keys::AttackBonusLevel, 3}, {keys::UserMoney, 5000}});
    // Switched off before the first frame, the save still finds the profile's authored values,
    // which are not the player's.
    game.object("Profile").getComponent<SaveController>()->setEnabled(false);
    game.object("Profile").getComponent<SaveController>()->setEnabled(true);
    EXPECT_EQ(onDisk(world).getInt(keys::UserMoney), 5000);
    game.ticks(1);
    EXPECT_EQ(game.profile().money, 5000);
}

}  // namespace
}  // namespace game::testing
