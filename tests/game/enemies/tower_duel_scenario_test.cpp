// The road of a level with one gun tower on the map, played headless: Play in the garage, the
// tank driven up to the tower and parked, the tower turning to it and wearing it down shot by
// shot until it dies, and the flow taking the player back to the garage.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input_system.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/shared/soundCall.hpp"
#include "tests/game/support/enemies_fixtures.hpp"

namespace game::testing {
namespace {

// The duel scene, booted: the profile has loaded and the start menu shows.
struct DuelWorld : EnemyWorld {
    DuelWorld() {
        load("tower_duel.json");
        keepBulletsOffTowers();
        publishSound(Sound::gunBombSound, "gunBombSound");
        publishSound(Sound::tankDeathSound, "tankDeathSound");
        frames(1);
    }
};

class TowerDuel : public ::testing::Test {
protected:
    bool shown(std::string_view name) const { return world.object(name).activeInHierarchy(); }
    std::string loadingText() const {
        return world.object("LoadingText").getComponent<tb::UiText>()->text;
    }
    void holdW(bool down) {
        world.scene().system<tb::InputSystem>()->pump().feed(tb::KeyEvent{tb::Key::W, down});
    }
    // The tower body of the map copy in play.
    TowerScript& liveTower() const {
        const auto bodies = world.copiesNamed("Cube");
        EXPECT_EQ(bodies.size(), 1u);
        return *bodies.at(0)->getComponent<TowerScript>();
    }
    float distanceToTower() const {
        return glm::distance(tank.transform().position(), liveTower().transform().position());
    }

    DuelWorld world;
    StartControllerScript& flow =
        *world.object("StartController").getComponent<StartControllerScript>();
    tb::SceneObject& tank = world.object("Scout");
    TankScript& tankScript = *tank.getComponent<TankScript>();
};

TEST_F(TowerDuel, ATowerWearsDownAParkedTankUntilItDiesAndTheFlowReturnsToTheGarage) {
    // The garage's Play: four seconds of loading, then play.
    flow.SetupGame();
    world.run(4.1);
    ASSERT_TRUE(shown("GamePanel"));
    ASSERT_FALSE(shown("LoadingPanel"));
    ASSERT_TRUE(tank.activeInHierarchy());
    TowerScript& tower = liveTower();
    EXPECT_EQ(tower.tankTarget.get(), &tank);
    EXPECT_EQ(tower.health, 100);  // from the tank's record for this kind of tower

    // Far beyond its sight range, the tower has already turned its gun to the tank, and holds
    // fire.
    const tb::Transform& gunParent = tower.GunParent->transform();
    const auto facesTank = [&] {
        const tb::Vec3 aim = tank.transform().position() + tb::Vec3(0, 1, 0);
        return glm::dot(gunParent.forward(), glm::normalize(aim - gunParent.position()));
    };
    EXPECT_GT(distanceToTower(), tower.fireRange);
    EXPECT_NEAR(facesTank(), 1.0f, 1e-4f);
    EXPECT_EQ(world.plays("gunBombSound"), 0);

    // Drive up to the tower and park within its attack distance.
    holdW(true);
    for (int i = 0; i < 180 && distanceToTower() > 10.5f; ++i)
        world.frames(1);
    holdW(false);
    world.frames(2);
    ASSERT_LT(distanceToTower(), 11.5f);
    const tb::Vec3 parked = tank.transform().position();

    // The tower wears the tank down one bullet at a time: 30 damage against defence 5.
    std::vector<int> healths{tankScript.TankHealth};
    std::vector<double> hitTimes;
    for (int i = 0; i < 600 && !tankScript.dead(); ++i) {
        world.frames(1);
        if (tankScript.TankHealth != healths.back()) {
            healths.push_back(tankScript.TankHealth);
            hitTimes.push_back(world.scene().clock().time());
        }
        EXPECT_NEAR(facesTank(), 1.0f, 1e-3f);
    }
    ASSERT_TRUE(tankScript.dead());
    EXPECT_EQ(healths, (std::vector<int>{100, 75, 50, 25, 0}));
    for (std::size_t i = 1; i < hitTimes.size(); ++i)
        EXPECT_NEAR(hitTimes[i] - hitTimes[i - 1], 0.5, 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(world.plays("gunBombSound"), 4);
    // Parked; the bullets only nudge it.
    EXPECT_LT(glm::distance(tank.transform().position(), parked), 0.5f);

    // Dead: off the tank layer, the controls hidden, the death sound played.
    EXPECT_EQ(tank.layer(), 0);
    EXPECT_TRUE(shown("Wreck"));
    EXPECT_FALSE(shown("DriveControls"));
    EXPECT_FALSE(shown("FireControls"));
    EXPECT_EQ(world.plays("tankDeathSound"), 1);

    // Three seconds later the return begins. Meanwhile the cycle that was waiting when the
    // tank died has fired at the wreck, and no other has.
    world.run(2.9);
    EXPECT_FALSE(shown("LoadingPanel"));
    world.run(0.2);
    EXPECT_TRUE(shown("LoadingPanel"));
    EXPECT_FALSE(tank.activeInHierarchy());
    EXPECT_EQ(loadingText(), "Loading");
    world.run(4.0);
    EXPECT_TRUE(shown("Garage"));
    EXPECT_FALSE(shown("GamePanel"));
    EXPECT_FALSE(shown("LoadingPanel"));
    EXPECT_TRUE(shown("MenuCam"));
    EXPECT_EQ(world.plays("gunBombSound"), 5);

    // The map copy waits in the scene to be resumed, its tower alive; it does not fire at the
    // spot where the put-away tank stood.
    ShotLog shots(world);
    shots.run(5.0);
    EXPECT_TRUE(shots.times().empty());
    EXPECT_FALSE(tower.deathBool);
    EXPECT_FALSE(tower.attackPending());
    EXPECT_EQ(tankScript.TankHealth, 0);
}

}  // namespace
}  // namespace game::testing
