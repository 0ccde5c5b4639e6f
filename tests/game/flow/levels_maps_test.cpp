// Levels and maps: tower counting, the wiring of towers to the tank in play, the last gate, the
// level finish and the unlock of free map choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/enemies/towerData.hpp"
#include "game/flow/saved_progress.hpp"
#include "game/weapons/FireButtonScript.hpp"
#include "tests/game/support/flow_fixtures.hpp"

namespace game::testing {
namespace {

// ---- tower counting, on maps built in code ----

enum class SlotHolds { Tower, DeadTower, Nothing, OtherTag, OtherName, NoBody, NoTowerScript };

// The flag switches the slot object itself. The body below it is created active either way.
struct Slot {
    bool active;
    SlotHolds holds;
};

// Builds one slot the way a proper tower needs it: a child named Cube, tagged Gun, with a rigid
// body and a TowerScript. Each other kind changes or leaves out a single part, apart from Nothing,
// which stops at the bare slot.
void addSlot(tb::Scene& scene, tb::SceneObject& towers, const Slot& slot) {
    tb::SceneObject& s = scene.createObject("GunTower", &towers, slot.active);
    if (slot.holds == SlotHolds::Nothing) return;
    tb::SceneObject& body =
        scene.createObject(slot.holds == SlotHolds::OtherName ? "Barrel" : "Cube", &s);
    body.setTag(slot.holds == SlotHolds::OtherTag ? "Object" : "Gun");
    // NoBody means no rigid body: the Cube and its TowerScript are still made. Kinematic keeps the
    // tower where it is while frames run.
    if (slot.holds != SlotHolds::NoBody) body.addComponent<tb::RigidBody>().setKinematic(true);
    if (slot.holds == SlotHolds::NoTowerScript) return;
    // The flag is set directly and not through damage, so the tower is already dead at the map's
    // first tick.
    body.addComponent<TowerScript>().deathBool = slot.holds == SlotHolds::DeadTower;
}

// In each case towerCount is totalTower minus deathTower, and totalTower counts only active slots.
// One live and one dead tower give 2, 1 and 1.
struct CountCase {
    const char* what;
    std::vector<Slot> slots;
    int totalTower, deathTower, towerCount;
};

TEST(TowerCounting, SlotsCountedAsDownAndTowersLeft) {
    const CountCase cases[] = {
        {"proper towers, all alive", {{true, SlotHolds::Tower}, {true, SlotHolds::Tower}}, 2, 0, 2},
        {"one dead", {{true, SlotHolds::Tower}, {true, SlotHolds::DeadTower}}, 2, 1, 1},
        {"all dead", {{true, SlotHolds::DeadTower}, {true, SlotHolds::DeadTower}}, 2, 2, 0},
        {"a body tagged other than Gun is down from the start",
         {{true, SlotHolds::Tower}, {true, SlotHolds::OtherTag}},
         2,
         1,
         1},
        {"no body, another name, no rigid body, no tower script",
         {{true, SlotHolds::Nothing},
          {true, SlotHolds::OtherName},
          {true, SlotHolds::NoBody},
          {true, SlotHolds::NoTowerScript}},
         4,
         4,
         0},
        // Mended: the inactive non-tower used to count as down without being a slot, so the gate
        // opened with the tower still alive (towerCount 0).
        {"an inactive slot that holds no tower",
         {{true, SlotHolds::Tower}, {false, SlotHolds::Nothing}},
         1,
         0,
         1},
        {"an inactive proper tower",
         {{true, SlotHolds::Tower}, {false, SlotHolds::Tower}},
         1,
         0,
         1},
        {"an inactive dead tower",
         {{true, SlotHolds::DeadTower}, {false, SlotHolds::DeadTower}},
         1,
         1,
         0},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world per case keeps the slots and counts of one case out of the next.
        GameWorld world;
        tb::Scene& scene = world.scene();
        tb::SceneObject& root = scene.createObject("Map");
        tb::SceneObject& towers = scene.createObject("Towers", &root);
        for (const Slot& slot : c.slots)
            addSlot(scene, towers, slot);
        auto& map = root.addComponent<MapScript>();
        map.TowerParent = towers;
        // Two ticks are needed, because the first one still counts inactive slots. With one active
        // and one inactive tower, only the second tick gives a total of 1.
        world.frames(2, kFlowTick);
        EXPECT_EQ(map.totalTower, c.totalTower);
        EXPECT_EQ(map.deathTower, c.deathTower);
        EXPECT_EQ(map.towerCount, c.towerCount);
        EXPECT_GE(map.towerCount, 0);
    }
}

// With one dead active tower and one inactive one, the first tick gives 2 - 1 = 1. The second
// counts active slots only and gives 1 - 1 = 0.
TEST(TowerCounting, TheFirstTickStillCountsEverySlotAsHeld) {
    GameWorld world;
    tb::Scene& scene = world.scene();
    tb::SceneObject& root = scene.createObject("Map");
    tb::SceneObject& towers = scene.createObject("Towers", &root);
    addSlot(scene, towers, {true, SlotHolds::DeadTower});
    addSlot(scene, towers, {false, SlotHolds::Tower});
    auto& map = root.addComponent<MapScript>();
    map.TowerParent = towers;
    world.frames(1, kFlowTick);
    EXPECT_EQ(map.towerCount, 1) << "two children at first start, one down";
    world.frames(1, kFlowTick);
    EXPECT_EQ(map.towerCount, 0);
}

// Deaths, switched slots, removed and new towers between ticks all show in the next count, and
// in the towers in play the HUD follows.
TEST(TowerCounting, TheCountFollowsTheSlotsThroughPlay) {
    GameWorld world;
    tb::Scene& scene = world.scene();
    tb::SceneObject& root = scene.createObject("Map");
    tb::SceneObject& towers = scene.createObject("Towers", &root);
    for (int i = 0; i < 3; ++i)
        addSlot(scene, towers, {true, SlotHolds::Tower});
    auto& map = root.addComponent<MapScript>();
    map.TowerParent = towers;
    // Each call advances the world by one tick, so two calls in a row check two successive counts.
    // The third number is the list of towers, which keeps dead and switched-off ones.
    auto counted = [&] {
        world.frames(1, kFlowTick);
        return std::vector<int>{map.totalTower, map.deathTower,
                                static_cast<int>(map.slotTowers().size())};
    };
    EXPECT_EQ(counted(), (std::vector<int>{3, 0, 3}));

    // The death raises the second number to 1, and the switched-off slot lowers the total from 3
    // to 2. Both towers stay in the list, so the third number remains 3.
    towers.child(0).child(0).getComponent<TowerScript>()->deathBool = true;
    towers.child(1).setActive(false);
    EXPECT_EQ(counted(), (std::vector<int>{2, 1, 3}));

    towers.child(1).setActive(true);
    // Only the body is destroyed, not its slot, so the total returns to 3. The tower list drops it
    // at once, while the count of downed slots rises from 1 to 2 a tick later.
    scene.destroy(towers.child(2).child(0));
    EXPECT_EQ(counted(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(counted(), (std::vector<int>{3, 2, 2})) << "the removal came at the frame's end";

    tb::SceneObject& empty = towers.child(2);
    scene.destroy(empty);
    addSlot(scene, towers, {true, SlotHolds::Tower});
    // This extra tick lets the destroyed slot leave the parent before the count is checked. Three
    // slots then remain: the dead one, the one switched back on and the new one.
    world.frames(1, kFlowTick);
    EXPECT_EQ(counted(), (std::vector<int>{3, 1, 3}));
}

// ---- the flow scene ----

using LevelsAndMaps = FlowScene;

// Looks up the statistics for a tower kind under the given tank's own enemyData, so the same kind
// gives a different record for each tank. The kind must exist there, since nothing is checked for
// null.
const towerData& record(FlowSceneView& game, int tank, std::string_view kind) {
    return *game.tank(tank).enemyData->findChild(kind)->getComponent<towerData>();
}

TEST_F(LevelsAndMaps, TowersAreWiredToTheTankInPlayAndItsOwnStatistics) {
    boot();
    // The second tank is chosen and tank2 set before Play, because the tank is taken at that
    // moment. The ASSERT below guards the rest, which compares against the records of tank index
    // 1.
    game.garage().SelectRightVoid();
    game.garage().tank2 = true;
    game.play();
    ASSERT_EQ(game.profile().activeTank.get(), game.profile().Tanks[1].get());
    // The kinds are listed in slot order. Slots 0 and 2 are the same kind and so must point to the
    // same record.
    const char* kinds[] = {"GunTower", "BigTower", "GunTower"};
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        const TowerScript& t = game.tower(0, slot);
        EXPECT_EQ(t.tankTarget.get(), game.profile().activeTank.get());
        EXPECT_EQ(t.fireScript.get(), game.profile().ControllerScript.get());
        EXPECT_EQ(t.startController.get(), &game.flow());
        EXPECT_EQ(t.data.get(), &record(game, 1, kinds[slot])) << "the Brawler's own record";
        EXPECT_EQ(t.health, record(game, 1, kinds[slot]).TotalHealth);
    }
    EXPECT_EQ(game.gate(0).StartController.get(), &game.flow());
}

TEST_F(LevelsAndMaps, TheGateShowsTheNoticeWhileTowersRemain) {
    boot();
    game.play();
    game.tower(0, 0).TakeDamage(1000);
    game.tower(0, 1).TakeDamage(1000);
    // The ticks let the map count the two deaths: 3 slots - 2 down = 1 tower left, which keeps the
    // gate closed.
    game.ticks(2);
    ASSERT_EQ(game.mapScript(0).towerCount, 1);
    game.driveIntoGate(0);
    EXPECT_TRUE(game.shown("Notice"));
    EXPECT_FALSE(game.shown("LoadingPanel"));
    EXPECT_EQ(game.profile().level, 0);
    game.seconds(5.1);
    EXPECT_FALSE(game.shown("Notice")) << "the notice hides itself";
    EXPECT_FALSE(game.gate(0).FinishBool);

    // The tank is moved away first so that the second drive is a new entry into the trigger.
    game.profile().activeTank->transform().setPosition({182, 0.5f, 0});
    game.tower(0, 2).TakeDamage(1000);
    game.ticks(2);
    EXPECT_EQ(game.mapScript(0).towerCount, 0);
    game.driveIntoGate(0);
    EXPECT_TRUE(game.shown("LoadingPanel")) << "the last tower gone, the gate finishes the level";
}

TEST_F(LevelsAndMaps, FinishingAMapSetsTheBalanceAndMovesToTheNextMapFresh) {
    boot();
    game.play();
    // The copy is held through a Ref because it is destroyed later: the Ref then tests false,
    // where a plain pointer would dangle.
    const tb::Ref<tb::SceneObject> finished = game.level(0).CloneMap;
    game.destroyTowers(0);
    game.ticks(2);
    ASSERT_EQ(game.level(0).BonusMoney, 500);
    // A starting balance of 900 tells the two outcomes apart: replacing gives 500, adding would
    // give 1400.
    game.profile().money = 900;
    game.driveIntoGate(0);
    EXPECT_EQ(game.profile().money, 500) << "the balance is replaced, not increased";
    EXPECT_EQ(game.profile().level, 1) << "the gate's map level";
    EXPECT_FALSE(game.profile().lockMaps);
    EXPECT_FALSE(game.flow().reSet);
    EXPECT_FALSE(world.store().hasKey(progress_keys::UserMoney)) << "saved when the return ends";
    // Four seconds cover the whole return sequence, at whose end the garage shows and the profile
    // is saved.
    game.seconds(4.0);
    EXPECT_FALSE(finished) << "the finished copy is gone from the scene";
    EXPECT_TRUE(game.shown("Garage"));
    EXPECT_EQ(world.store().getInt(progress_keys::UserMoney), 500);
    EXPECT_EQ(world.store().getInt(progress_keys::MapLevel), 1);

    // The second map has its own start position, at z -25 instead of the first map's -20, so the
    // check also shows that no saved position was reused.
    game.play();
    ASSERT_TRUE(game.mapCopy(1));
    EXPECT_EQ(game.mapScript(1).towerCount, 1);
    EXPECT_EQ(game.profile().activeTank->transform().position(), tb::Vec3(182, 0.5f, -25));
}

TEST_F(LevelsAndMaps, FinishingTheThirdMapUnlocksFreeChoiceOfMaps) {
    // MapLevel 2 starts the game directly on the third map, without playing the two before it.
    boot({{progress_keys::AttackBonusLevel, 0}, {progress_keys::MapLevel, 2}});
    game.play();
    ASSERT_TRUE(game.mapCopy(2));
    game.destroyTowers(2);
    game.ticks(2);
    game.driveIntoGate(2);
    EXPECT_TRUE(game.profile().lockMaps);
    // Level 3 lies past the last map index, 2. It holds only until the return ends, when the
    // garage selects the first map and the level goes back to 0.
    EXPECT_EQ(game.profile().level, 3);
    game.seconds(4.0);
    for (const char* button : {"MapButton1", "MapButton2", "MapButton3"})
        EXPECT_TRUE(game.shown(button)) << button;
    EXPECT_TRUE(game.object("MapButton1").child(0).activeSelf()) << "the first map is selected";
    EXPECT_FALSE(game.object("MapButton2").child(0).activeSelf());
    EXPECT_EQ(game.profile().level, 0);
    EXPECT_EQ(world.store().getInt(progress_keys::lockMaps), 1);
}

// The things that may touch a cleared gate besides the live tank.
struct Intruder {
    const char* what;
    const char* tag;
    int layer;
};

// The last entry has the tank's tag but not its layer, so a gate that went by the tag alone would
// fail with it.
const Intruder kIntruders[] = {{"a shell", "Untagged", 0},
                               {"a thrown trash can", "Object", 0},
                               {"the jet", "Untagged", 9},
                               {"an object tagged Tank off its layer", "Tank", 0}};

// A kinematic box of the intruder's kind, switched off; switched on, it is in the gate.
tb::SceneObject& addIntruder(FlowSceneView& game, int levelIndex, const Intruder& in) {
    // Created inactive so that tag, layer, position and collider are all in place before the gate
    // can notice it. The caller's setActive(true) is then the moment of entry.
    tb::SceneObject& thing = game.scene().createObject("Intruder", nullptr, false);
    thing.setTag(in.tag);
    thing.setLayer(in.layer);
    thing.transform().setPosition(game.gate(levelIndex).transform().position());
    thing.addComponent<tb::RigidBody>().setKinematic(true);
    thing.addComponent<tb::BoxCollider>();
    return thing;
}

// A plain TEST, not the fixture, because each intruder needs its own world and a freshly booted
// scene.
TEST(LastGate, AnythingEnteringWhileTowersRemainShowsTheNoticeEachTime) {
    for (const Intruder& in : kIntruders) {
        SCOPED_TRACE(in.what);
        GameWorld world;
        FlowSceneView game(world);
        ASSERT_EQ(game.boot(), "");
        game.play();
        ASSERT_GT(game.mapScript(0).towerCount, 0);
        tb::SceneObject& thing = addIntruder(game, 0, in);
        thing.setActive(true);
        game.ticks(2);
        EXPECT_TRUE(game.shown("Notice"));
        EXPECT_FALSE(game.shown("LoadingPanel"));
        // Out of the gate and in again, once the notice has hidden itself.
        thing.setActive(false);
        game.seconds(5.1);
        ASSERT_FALSE(game.shown("Notice"));
        thing.setActive(true);
        game.ticks(2);
        EXPECT_TRUE(game.shown("Notice")) << "shown again at the next entry";
        EXPECT_EQ(game.profile().level, 0);
    }
}

// Mended: the gate latched on the first collider of any kind, and the tank could never finish.
TEST(LastGate, OnlyTheLiveTankFinishesAClearedMap) {
    for (const Intruder& in : kIntruders) {
        SCOPED_TRACE(in.what);
        GameWorld world;
        FlowSceneView game(world);
        ASSERT_EQ(game.boot(), "");
        game.play();
        game.destroyTowers(0);
        game.ticks(2);
        addIntruder(game, 0, in).setActive(true);
        game.ticks(2);
        // An ASSERT, since the second half needs a gate that has not finished yet: the tank must
        // still be able to use it after the intruder.
        ASSERT_FALSE(game.gate(0).FinishBool);
        EXPECT_EQ(game.profile().level, 0);
        EXPECT_FALSE(game.shown("LoadingPanel"));

        game.driveIntoGate(0);
        EXPECT_EQ(game.profile().level, 1) << "the tank still finishes";
    }
}

TEST_F(LevelsAndMaps, APartOfTheTankFinishesForIt) {
    boot();
    game.play();
    game.destroyTowers(0);
    game.ticks(2);
    tb::SceneObject& tank = *game.profile().activeTank;
    // With the tank's own collider off, only the hatch can touch the gate. The hatch gets no tag
    // or rigid body of its own, so the gate has to trace it back to the tank it belongs to.
    tank.getComponent<tb::BoxCollider>()->setEnabled(false);
    tb::SceneObject& hatch = game.scene().createObject("Hatch", &tank);
    hatch.addComponent<tb::BoxCollider>();
    game.driveIntoGate(0);
    EXPECT_EQ(game.profile().level, 1);
}

// Mended: a dead tank pushed into a cleared gate finished the level, then its own death return
// ran a second return over the finished map.
TEST_F(LevelsAndMaps, ADeadTankInAClearedGateFinishesNothing) {
    boot();
    game.play();
    game.destroyTowers(0);
    game.ticks(2);
    // The tank dies before it reaches the gate, with the towers already gone, so its death is the
    // only thing left to stop the finish.
    game.tank(0).TakeADamage(100000);
    game.driveIntoGate(0);
    ASSERT_FALSE(game.gate(0).FinishBool);
    EXPECT_EQ(game.profile().level, 0);
    // The death return starts three seconds after the kill and runs for four more, which is why
    // the two waits are checked separately.
    game.seconds(3.0);
    EXPECT_TRUE(game.shown("LoadingPanel")) << "the death's own return";
    game.seconds(4.0);
    EXPECT_TRUE(game.shown("Garage"));
    EXPECT_TRUE(game.mapCopy(0)) << "the map waits to be resumed, unfinished";
    EXPECT_TRUE(game.flow().reSet);
}

TEST_F(LevelsAndMaps, LevelCloseHidesTheTankAndTheAuthoredMap) {
    boot();
    game.play();
    // The authored map is switched on by hand first. Play uses a copy, so without this the check
    // could pass on a map that was off all along.
    game.level(0).LevelMap->setActive(true);
    game.level(0).LevelClose();
    EXPECT_FALSE(game.profile().activeTank->activeSelf());
    EXPECT_FALSE(game.level(0).LevelMap->activeSelf());
}

}  // namespace
}  // namespace game::testing
