// The game's own scene with its shipped towers and the real physics: the real tank, put within a
// tower's reach on the map in play, is seen, aimed at, shot and worn down until it dies, and the
// game then hands the player back to the garage with the wreck waiting for a repair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/physics_world.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/ui_button.hpp"
#include "game/flow/LevelData.hpp"
#include "game/flow/MapScript.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/saved_progress.hpp"
#include "game/ui/SelectPanelScript.hpp"
#include "tests/game/support/enemies_fixtures.hpp"

namespace game::testing {
namespace {

struct TowerKind {
    const char* name;  // the slot's name, and the name of the tank's record for the kind
    int mapLevel;      // a map it stands on
    int slot;          // its slot there
    // Where the tank is put: this far from the tower, towards this heading (degrees about the
    // world's up axis from +z), on a spot that no other tower of the map reaches.
    float distance;
    float heading;
};

class ShippedTower : public ::testing::TestWithParam<TowerKind> {
protected:
    // The game as launched by a player who has reached the case's map with the first tank.
    ShippedTower() {
        world.store().setInt(progress_keys::AttackBonusLevel, 0);
        world.store().setInt(progress_keys::MapLevel, GetParam().mapLevel);
        world.store().setInt(progress_keys::lockMaps, 0);
        world.loadGameScene();
        world.frames(3);
    }

    userdata& profile() { return world.component<userdata>("Profile"); }
    StartControllerScript& flow() {
        return world.component<StartControllerScript>("StartController");
    }
    TankScript& tank() { return *profile().activeTank->getComponent<TankScript>(); }
    // The slot of the case's tower in the map copy in play.
    tb::SceneObject& slot() {
        const LevelData& level = *flow().Levels.at(GetParam().mapLevel);
        return level.CloneMap->getComponent<MapScript>()->TowerParent->child(GetParam().slot);
    }
    // Ground height under a point, from the map's terrain.
    float groundUnder(const tb::Vec3& p) {
        const auto hit = world.scene().system<tb::PhysicsWorld>()->raycast(
            p + tb::Vec3(0, 60, 0), tb::Vec3(0, -1, 0), 120.0f, tb::LayerMask::of({kTerrainLayer}));
        if (!hit) ADD_FAILURE() << "no terrain under the spot";
        return hit ? hit->point.y : p.y;
    }
    // Bullets in flight that are not in `seen` yet; they are added to it.
    int newBullets(std::vector<std::uint64_t>& seen) {
        int fresh = 0;
        for (tb::SceneObject* b : world.bullets()) {
            if (std::find(seen.begin(), seen.end(), b->id()) != seen.end()) continue;
            seen.push_back(b->id());
            ++fresh;
        }
        return fresh;
    }

    EnemyWorld world;
};

TEST_P(ShippedTower, SeesTurnsToShootsAndWearsDownTheTankUntilItDies) {
    const TowerKind& kind = GetParam();
    flow().SetupGame();
    world.run(4.2);
    ASSERT_TRUE(world.shown("GamePanel")) << "the level is in play";
    ASSERT_EQ(profile().level, kind.mapLevel);
    ASSERT_EQ(slot().name(), kind.name);
    TowerScript& tower = *slot().child(0).getComponent<TowerScript>();
    TankScript& scout = tank();
    tb::SceneObject& tankObject = scout.object();
    const towerData& stats = *tower.data;
    EXPECT_EQ(&stats, &world.component<towerData>(std::string("Scout/EnemyData/") + kind.name))
        << "the Scout's record for the kind";
    const int perHit = stats.Damage - profile().Defense;
    ASSERT_GT(perHit, 0);

    // Put the tank down on the ground well within the tower's reach.
    const float heading = glm::radians(kind.heading);
    tb::Vec3 spot = slot().transform().position() +
                    tb::Vec3(std::sin(heading), 0.0f, std::cos(heading)) * kind.distance;
    spot.y = groundUnder(spot) + 0.6f;
    tankObject.transform().setPosition(spot);
    ASSERT_LT(kind.distance + 2.0f, std::min<float>(tower.fireRange, stats.attackDistance));

    const tb::Transform& gun = tower.GunParent->transform();
    // The Scout is the first tank: the gun aims one unit above it.
    const auto facing = [&] {
        const tb::Vec3 aim = tankObject.transform().position() + tb::Vec3(0, 1, 0);
        return glm::dot(gun.forward(), glm::normalize(aim - gun.position()));
    };
    EXPECT_LT(facing(), 0.99f) << "the gun still faces where the tank entered";

    std::vector<int> healths{scout.TankHealth};
    std::vector<std::uint64_t> seen;
    int bullets = 0;
    bool sawIt = false;
    bool sawBeforeFirstShot = false;
    float worstFacing = 1.0f;
    for (int i = 0; i < 120 * 60 && !scout.dead(); ++i) {
        world.frames(1, kFrame);
        sawIt = sawIt || tower.attackPending();
        const int fresh = newBullets(seen);
        if (fresh > 0 && bullets == 0) sawBeforeFirstShot = sawIt;
        bullets += fresh;
        if (scout.TankHealth != healths.back()) healths.push_back(scout.TankHealth);
        if (i > 5 && !scout.dead()) worstFacing = std::min(worstFacing, facing());
    }
    ASSERT_TRUE(scout.dead()) << "health left " << scout.TankHealth << " after " << bullets
                              << " bullets";
    EXPECT_TRUE(sawIt);
    EXPECT_TRUE(sawBeforeFirstShot) << "an attack started before the first bullet left the gun";
    EXPECT_GT(worstFacing, 0.999f) << "the gun kept turned to the tank";

    // Worn down hit by hit, each the tower's damage less the tank's defence; the last hit may be
    // cut short by the empty tank.
    ASSERT_GE(healths.size(), 3u) << "more than one hit";
    EXPECT_EQ(healths.back(), 0);
    int hits = 0;
    for (std::size_t i = 1; i < healths.size(); ++i) {
        const int fall = healths[i - 1] - healths[i];
        EXPECT_GT(fall, 0);
        if (i + 1 < healths.size()) {
            EXPECT_EQ(fall % perHit, 0) << "fall " << fall;
        }
        hits += (fall + perHit - 1) / perHit;
    }
    // Every bullet struck the tank; only the last shot's may still fly or find it empty.
    EXPECT_LE(hits, bullets);
    EXPECT_GE(hits, bullets - 2);
    EXPECT_GE(world.plays("GunBomb"), hits);

    // Dead: off the tank layer, the wreck burning, the play controls gone.
    EXPECT_EQ(tankObject.layer(), 0);
    EXPECT_TRUE(scout.DeathFx->activeInHierarchy());
    EXPECT_FALSE(flow().MoveButtonPanel->activeSelf());
    EXPECT_FALSE(flow().BombButtonPanel->activeSelf());
    EXPECT_FALSE(flow().ButtonPanel->activeSelf());
    EXPECT_FALSE(flow().BackMenuButton->interactable);
    EXPECT_EQ(world.plays("TankDeath"), 1);

    // Three seconds later the return to the garage begins, and four seconds after that the
    // garage shows the wreck, to be repaired before it plays again.
    world.run(2.9, kFrame);
    EXPECT_FALSE(world.shown("LoadingPanel"));
    world.run(0.2, kFrame);
    EXPECT_TRUE(world.shown("LoadingPanel"));
    EXPECT_FALSE(tankObject.activeSelf());
    EXPECT_EQ(tankObject.layer(), 6);
    EXPECT_FALSE(scout.dead());
    world.run(4.0, kFrame);
    EXPECT_TRUE(world.shown("Garage"));
    EXPECT_FALSE(world.shown("GamePanel"));
    EXPECT_EQ(scout.TankHealth, 0);
    world.frames(1, kFrame);
    EXPECT_FALSE(world.component<SelectPanelScript>("Garage").PlayButton->interactable);
    EXPECT_EQ(world.store().getInt(progress_keys::TankHealth[0], -1), 0) << "saved at the return";
    EXPECT_TRUE(flow().reSet) << "the map waits to be resumed";
}

TEST_P(ShippedTower, ADestroyedTowerShowsItsCharredWreckInPlaceOfItsBodyAndHead) {
    flow().SetupGame();
    world.run(4.2);
    TowerScript& tower = *slot().child(0).getComponent<TowerScript>();
    ASSERT_TRUE(tower.deathWreck);
    EXPECT_FALSE(tower.deathWreck->activeInHierarchy()) << "no wreck while it stands";
    const auto look = [](tb::SceneObject& o) { return o.getComponent<tb::MeshRenderer>(); };
    ASSERT_TRUE(look(*tower.deathWreck));
    EXPECT_NE(look(*tower.deathWreck)->mesh.find("_wreck"), std::string::npos);
    EXPECT_TRUE(look(tower.object())->isActiveAndEnabled());

    tower.TakeDamage(tower.health);
    world.frames(1, kFrame);
    EXPECT_TRUE(tower.deathWreck->activeInHierarchy());
    EXPECT_FALSE(look(tower.object())->enabled()) << "the standing body is no longer drawn";
    EXPECT_FALSE(look(*tower.GunParent)->enabled()) << "nor the head the broken top lost";
    EXPECT_TRUE(tower.deathFx->activeInHierarchy()) << "and the wreck burns";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShippedTower,
                         ::testing::Values(TowerKind{"Bunker", 0, 0, 12.0f, 200.0f},
                                           TowerKind{"Sentry", 0, 2, 12.0f, 290.0f},
                                           TowerKind{"GunTower", 1, 2, 12.0f, 250.0f},
                                           TowerKind{"Fortress", 2, 10, 14.0f, 40.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
