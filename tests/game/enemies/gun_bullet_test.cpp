// Tower guns and their bullets: barrels, arming, flight, strikes on the tank and on scenery,
// impact effects and after-effects, and the five-second lifetime.
#include <gtest/gtest.h>

#include "engine/physics/rigid_body.hpp"
#include "game/enemies/BulletScript.hpp"
#include "game/shared/soundCall.hpp"
#include "game/weapons/BarrelShake.hpp"
#include "game/weapons/JetBomb.hpp"
#include "tests/game/support/enemies_fixtures.hpp"

namespace game::testing {
namespace {

constexpr int kMaxFrames = 180;

// A range whose gun no longer follows the vehicle and points up into the empty sky.
struct SkywardRange : TowerRange {
    SkywardRange() {
        frames(1);
        profile.tankLevel = -1;
        gunParent.transform().setLocalEulerAngles({-60.0f, 0.0f, 0.0f});
        target.setActive(false);
    }
};

struct BarrelCase {
    bool left;
    bool right;
    std::vector<std::string> bullets;  // in firing order
};

class GunBarrels : public ::testing::TestWithParam<BarrelCase> {};

TEST_P(GunBarrels, FireOneArmedBulletPerFiringBarrelLeftFirst) {
    const BarrelCase& c = GetParam();
    SkywardRange range;
    range.gun.left = c.left;
    range.gun.right = c.right;
    range.gun.attack(7, 90.0f);
    const auto bullets = range.bullets();
    ASSERT_EQ(bullets.size(), c.bullets.size());
    for (std::size_t i = 0; i < bullets.size(); ++i) {
        tb::SceneObject& bullet = *bullets[i];
        EXPECT_EQ(bullet.name(), c.bullets[i]);
        const auto& script = *bullet.getComponent<BulletScript>();
        EXPECT_EQ(script.damage, 7);
        EXPECT_EQ(script.bulletSpeed, 90.0f);
        EXPECT_EQ(script.decalObject.get(), &range.decal);
        EXPECT_FALSE(script.triggerControl());
        // Flying free from the gun, from where its template sits under the gun.
        EXPECT_EQ(bullet.parent(), nullptr);
        const tb::SceneObject& templ = range.object(c.bullets[i]);
        ASSERT_NE(&templ, &bullet);
        EXPECT_NEAR(glm::distance(bullet.transform().position(), templ.transform().position()),
                    0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(bullet.transform().forward(), templ.transform().forward()), 0.0f,
                    1e-5f);
        // The recoil stays with the gun.
        EXPECT_FALSE(bullet.child(0).getComponent<BarrelShake>()->enabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, GunBarrels,
                         ::testing::Values(BarrelCase{false, false, {}},
                                           BarrelCase{true, false, {"BulletL"}},
                                           BarrelCase{false, true, {"BulletR"}},
                                           BarrelCase{true, true, {"BulletL", "BulletR"}}));

TEST(TowerBullet, AcceleratesAlongItsOwnForwardDirection) {
    SkywardRange range;
    range.gun.attack(1, 10.0f);
    tb::SceneObject& bullet = *range.bullets().at(0);
    const tb::Vec3 forward = bullet.transform().forward();
    range.run(1.0);
    const tb::Vec3 velocity = bullet.getComponent<tb::RigidBody>()->velocity();
    EXPECT_NEAR(glm::length(velocity), 10.0f, 0.5f);
    EXPECT_NEAR(glm::dot(glm::normalize(velocity), forward), 1.0f, 1e-3f);
}

TEST(TowerBullet, ABulletThatStrikesNothingGoesAfterFiveSecondsLeavingNothing) {
    SkywardRange range;
    range.gun.attack(1, 30.0f);
    tb::Ref<tb::SceneObject> bullet(range.bullets().at(0));
    range.run(4.95);
    EXPECT_TRUE(bullet);
    range.run(0.1);
    EXPECT_FALSE(bullet);
    EXPECT_TRUE(range.copiesNamed("BulletHit").empty());
    EXPECT_TRUE(range.copiesNamed("BulletScorch").empty());
}

// The one after-effect the strike left: on the struck object, where the bullet struck, a fifth of
// its size and pointing straight down, however the struck object stands.
void expectOneAfterEffectOn(const EnemyWorld& range, const tb::SceneObject& struck) {
    const auto afterEffects = range.copiesNamed("BulletScorch");
    ASSERT_EQ(afterEffects.size(), 1u);
    const tb::SceneObject& after = *afterEffects[0];
    EXPECT_EQ(after.parent(), &struck);
    EXPECT_NEAR(after.transform().lossyScale().x, 0.2f, 1e-5f);
    EXPECT_NEAR(glm::distance(after.transform().forward(), tb::Vec3(0, -1, 0)), 0.0f, 1e-4f)
        << "points straight down";
}

// The range with a real tank parked in front of the tower in place of the stand-in.
struct TankRange : TowerRange {
    explicit TankRange(int colliderDepth = 0, float distance = 8.0f)
        : tank(addTank(body.transform().position() + tb::Vec3(0, -2, distance), colliderDepth)) {
        publishSound(Sound::gunBombSound, "gunBombSound");
        target.setActive(false);
        panel.activeTank = tank.object();
        profile.activeTank = tank.object();
        tower.tankTarget = tank.object();
    }
    // Frames until the first bullet strikes something (an impact effect appears).
    bool runUntilStrike() {
        for (int i = 0; i < kMaxFrames; ++i) {
            frames(1);
            if (!copiesNamed("BulletHit").empty()) return true;
        }
        return false;
    }
    TankScript& tank;
};

TEST(TowerBulletOnTank, DamagesItAndLeavesAnImpactAndAnAfterEffectOnIt) {
    TankRange range;
    ASSERT_TRUE(range.runUntilStrike());
    EXPECT_EQ(range.tank.TankHealth, 100 - TowerRange::kDamage);
    EXPECT_EQ(range.plays("gunBombSound"), 1);
    EXPECT_TRUE(range.bullets().empty());

    const auto impacts = range.copiesNamed("BulletHit");
    ASSERT_EQ(impacts.size(), 1u);
    tb::SceneObject& impact = *impacts[0];
    EXPECT_EQ(impact.parent(), nullptr);
    EXPECT_EQ(impact.transform().localScale(), tb::Vec3(0.5f));
    EXPECT_EQ(impact.getComponent<JetBomb>()->decal.get(), &range.decal);
    EXPECT_LT(glm::distance(impact.transform().position(), range.tank.transform().position()),
              3.0f);
    // The impact laid its scorch from the decal the bullet carried.
    EXPECT_EQ(range.copiesNamed("ScorchDecal").size(), 1u);

    expectOneAfterEffectOn(range, range.tank.object());
    tb::SceneObject& after = *range.copiesNamed("BulletScorch").at(0);
    EXPECT_NEAR(glm::distance(after.transform().position(), impact.transform().position()), 0.0f,
                1e-4f);
    // It rides along with the tank.
    const tb::Vec3 before = after.transform().position();
    range.tank.transform().setPosition(range.tank.transform().position() + tb::Vec3(5, 0, 0));
    EXPECT_NEAR(glm::distance(after.transform().position(), before + tb::Vec3(5, 0, 0)), 0.0f,
                1e-4f);
}

TEST(TowerBulletOnTank, WearsTheParkedTankDownUntilItDiesThenHoldsFire) {
    TankRange range;
    for (int i = 0; i < 600 && !range.tank.dead(); ++i)
        range.frames(1);
    ASSERT_TRUE(range.tank.dead());
    EXPECT_EQ(range.tank.TankHealth, 0);
    const int hits = (100 + TowerRange::kDamage - 1) / TowerRange::kDamage;
    EXPECT_EQ(range.plays("gunBombSound"), hits);
    // The dead tank lies on layer 0 until its return. The cycle waiting when it died still
    // fires; no cycle starts after that.
    range.run(2.5);
    EXPECT_EQ(range.plays("gunBombSound"), hits + 1);
    EXPECT_FALSE(range.tower.attackPending());
    EXPECT_EQ(range.tank.TankHealth, 0);
}

struct DepthCase {
    int colliderDepth;  // levels between the struck collider and the TankScript
    bool damaged;
};

class TowerBulletTankParts : public ::testing::TestWithParam<DepthCase> {};

TEST_P(TowerBulletTankParts, DamageReachesATankScriptOnTheStruckObjectOrItsParentOnly) {
    TankRange range(GetParam().colliderDepth);
    ASSERT_TRUE(range.runUntilStrike());
    EXPECT_EQ(range.tank.TankHealth, GetParam().damaged ? 100 - TowerRange::kDamage : 100);
    // Effects and sound either way.
    EXPECT_EQ(range.plays("gunBombSound"), 1);
    EXPECT_EQ(range.copiesNamed("BulletScorch").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Depths, TowerBulletTankParts,
                         ::testing::Values(DepthCase{0, true}, DepthCase{1, true},
                                           DepthCase{2, false}));

TEST(TowerBulletOnTank, ATankTaggedObjectWithoutATankScriptOnlyGetsTheEffects) {
    TowerRange range;
    range.publishSound(Sound::gunBombSound, "gunBombSound");
    range.placeTarget(8.0f);
    range.target.transform().setEulerAngles({0.0f, 40.0f, 25.0f});  // slanted and turned
    for (int i = 0; i < kMaxFrames && range.copiesNamed("BulletHit").empty(); ++i)
        range.frames(1);
    EXPECT_EQ(range.plays("gunBombSound"), 1);
    expectOneAfterEffectOn(range, range.target);
    EXPECT_TRUE(range.bullets().empty());
}

TEST(TowerBulletOnScenery, AnObjectTaggedObjectStopsTheBulletWithoutDamage) {
    TankRange range;
    // Scenery the sight ray looks through but a bullet cannot pass.
    tb::SceneObject& wall = range.addBlock(range.body.transform().position() + tb::Vec3(0, 0, 4),
                                           {6, 8, 0.5f}, kRangeLooseLayer, "Object");
    ASSERT_TRUE(range.runUntilStrike());
    EXPECT_EQ(range.tank.TankHealth, 100);
    EXPECT_EQ(range.plays("gunBombSound"), 1);
    expectOneAfterEffectOn(range, wall);
    EXPECT_TRUE(range.bullets().empty());
}

TEST(TowerBulletOnScenery, AnythingElseNeitherStopsNorRemovesIt) {
    TankRange range;
    range.addBlock(range.body.transform().position() + tb::Vec3(0, 0, 4), {6, 8, 0.5f},
                   kRangeLooseLayer);
    range.tower.tankTarget = nullptr;  // the tower only turns its gun; the test fires it
    range.run(0.2);
    range.gun.attack(TowerRange::kDamage, TowerRange::kBulletSpeed);
    tb::Ref<tb::SceneObject> bullet(range.bullets().at(0));
    range.run(1.0);
    ASSERT_TRUE(bullet);
    EXPECT_FALSE(bullet->getComponent<BulletScript>()->triggerControl());
    EXPECT_LT(bullet->transform().position().z, 4.0f);  // it did not pass the block
    EXPECT_TRUE(range.copiesNamed("BulletHit").empty());
    EXPECT_EQ(range.plays("gunBombSound"), 0);
    EXPECT_EQ(range.tank.TankHealth, 100);
}

}  // namespace
}  // namespace game::testing
