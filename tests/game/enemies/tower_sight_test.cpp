// What a tower sees and when it decides to attack: its sight ray, the attack distance, the gun
// facing by tank level, and the jet being attacked while the ray aims at the tank.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/physics/terrain_collider.hpp"
#include "tests/game/support/enemies_fixtures.hpp"

namespace game::testing {
namespace {

struct SightCase {
    const char* name;
    float distance;               // stand-in vehicle straight ahead of the tower
    int attackDistance;           // the tower kind's attack distance
    int targetLayer;              // the stand-in's collision layer
    std::optional<float> wallAt;  // a scenery wall between, this far out
    bool attacks;
};

class TowerSight : public ::testing::TestWithParam<SightCase> {};

TEST_P(TowerSight, StartsAnAttackOnlyWhenCloseAndInSight) {
    const SightCase& c = GetParam();
    TowerRange range;
    range.stats.attackDistance = c.attackDistance;
    range.target.setLayer(c.targetLayer);
    range.placeTarget(c.distance);
    if (c.wallAt) {
        range.addBlock(range.body.transform().position() + tb::Vec3(0, 0, *c.wallAt), {6, 6, 0.5f},
                       kRangeSceneryLayer);
    }
    ShotLog shots(range);
    shots.run(2.0);
    EXPECT_EQ(range.tower.attackPending(), c.attacks);
    EXPECT_EQ(!shots.times().empty(), c.attacks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TowerSight,
    ::testing::Values(
        SightCase{"WellInside", 8.0f, 12, 6, std::nullopt, true},
        SightCase{"JustInsideAttackDistance", 11.9f, 12, 6, std::nullopt, true},
        SightCase{"ExactlyAtAttackDistance", 12.0f, 12, 6, std::nullopt, false},
        SightCase{"ExactlyAtFireRange", 20.0f, 25, 6, std::nullopt, true},
        SightCase{"JustBeyondFireRange", 20.05f, 25, 6, std::nullopt, false},
        SightCase{"SceneryBetween", 10.0f, 12, 6, 5.0f, false},
        SightCase{"SceneryBehindTheTarget", 6.0f, 12, 6, 9.0f, true},
        SightCase{"JetLayerCounts", 8.0f, 12, 9, std::nullopt, true},
        SightCase{"TargetOnNoMaskedLayer", 8.0f, 12, kRangeLooseLayer, std::nullopt, false},
        SightCase{"TargetOnSceneryLayer", 8.0f, 12, kRangeSceneryLayer, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TowerSightRay, BlockedSightDropsTheAttackFlagButAnEmptyRayLeavesIt) {
    TowerRange range;
    range.placeTarget(8.0f);
    range.run(0.2);
    ASSERT_TRUE(range.tower.attackStart());
    // The target steps onto a layer the ray does not see: nothing is hit, nothing changes.
    range.target.setLayer(kRangeLooseLayer);
    range.run(0.1);
    EXPECT_TRUE(range.tower.attackStart());
    // Scenery in between: sight is blocked.
    range.target.setLayer(6);
    range.addBlock(range.body.transform().position() + tb::Vec3(0, 0, 4), {6, 6, 0.5f},
                   kRangeSceneryLayer);
    range.run(0.1);
    EXPECT_FALSE(range.tower.attackStart());
}

TEST(TowerSightRay, ARidgeOfTerrainBetweenBlocksSight) {
    TowerRange range;
    range.placeTarget(10.0f);
    // Flat terrain around the tower with a ridge 4 high from 4 to 6 units out, where the sight
    // ray runs 2 above the ground.
    constexpr int kSide = 11;
    constexpr float kCell = 2.0f;
    std::vector<float> heights(kSide * kSide, 0.0f);
    for (int x = 0; x < kSide; ++x) {
        heights[7 * kSide + x] = 4.0f;
        heights[8 * kSide + x] = 4.0f;
    }
    tb::SceneObject& terrain = range.scene().createObject("Terrain", nullptr, false);
    terrain.setLayer(kRangeSceneryLayer);
    terrain.addComponent<tb::TerrainCollider>().setHeights(heights, kSide, kSide, kCell,
                                                           {-10.0f, -10.0f});
    terrain.setActive(true);
    range.run(2.0);
    EXPECT_FALSE(range.tower.attackPending());
    // Without the ridge the same stand-in is attacked.
    terrain.setActive(false);
    range.run(2.0);
    EXPECT_TRUE(range.tower.attackPending());
}

struct CooldownCase {
    const char* name;
    float distance;               // stand-in vehicle straight ahead of the tower
    std::optional<float> wallAt;  // a scenery wall between, this far out
    bool checked;                 // an attack check runs every time the cooldown runs out
};

class TowerCooldown : public ::testing::TestWithParam<CooldownCase> {};

// The cooldown starts over at every check while the vehicle is in sight, also when it is too
// far to be attacked; with nothing in sight it keeps falling.
TEST_P(TowerCooldown, StartsOverAtEveryCheckOfAVehicleInSight) {
    const CooldownCase& c = GetParam();
    TowerRange range;
    range.placeTarget(c.distance);
    if (c.wallAt) {
        range.addBlock(range.body.transform().position() + tb::Vec3(0, 0, *c.wallAt), {6, 6, 0.5f},
                       kRangeSceneryLayer);
    }
    range.run(2.0);
    if (c.checked) {
        EXPECT_GT(range.tower.fireCooldown(), 0.0f);
        EXPECT_LE(range.tower.fireCooldown(), range.tower.fireRate);
    } else {
        EXPECT_LT(range.tower.fireCooldown(), -1.9f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TowerCooldown,
    ::testing::Values(CooldownCase{"BeyondFireRange", 30.0f, std::nullopt, false},
                      CooldownCase{"SightBlocked", 10.0f, 5.0f, false},
                      CooldownCase{"InSightBeyondAttackDistance", 15.0f, std::nullopt, true},
                      CooldownCase{"InSightWithinAttackDistance", 8.0f, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct FacingCase {
    int tankLevel;
    std::optional<float> aimHeight;  // above the driven vehicle; none: the gun is not turned
};

class TowerGunFacing : public ::testing::TestWithParam<FacingCase> {};

TEST_P(TowerGunFacing, PointsAtTheVehicleAtTheHeightOfTheTankLevel) {
    const FacingCase& c = GetParam();
    TowerRange range;
    range.frames(1);  // the profile has loaded; now choose the tank level
    range.profile.tankLevel = c.tankLevel;
    range.target.transform().setPosition({7.0f, 0.5f, 9.0f});
    const tb::Vec3 before = range.gunParent.transform().forward();
    range.run(0.1);
    const tb::Vec3 forward = range.gunParent.transform().forward();
    if (!c.aimHeight) {
        EXPECT_NEAR(glm::distance(forward, before), 0.0f, 1e-5f);
        return;
    }
    const tb::Vec3 aim = range.target.transform().position() + tb::Vec3(0.0f, *c.aimHeight, 0.0f);
    const tb::Vec3 wanted = glm::normalize(aim - range.gunParent.transform().position());
    EXPECT_NEAR(glm::distance(forward, wanted), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Levels, TowerGunFacing,
                         ::testing::Values(FacingCase{0, 1.0f}, FacingCase{1, 0.0f},
                                           FacingCase{2, 2.0f}, FacingCase{3, std::nullopt},
                                           FacingCase{-1, std::nullopt}));

// A gun left as it was while nothing moved still turns at once when anything that sets its aim
// changes: the vehicle, the tower under it, the gun itself, or the head the tower turns.
struct AimChange {
    const char* name;
    void (*change)(TowerRange&);
};

class TowerGunFollows : public ::testing::TestWithParam<AimChange> {};

TEST_P(TowerGunFollows, FacesTheVehicleAgainAfterAChange) {
    TowerRange range;
    range.target.transform().setPosition({7.0f, 0.5f, 9.0f});
    range.run(0.2);  // settled: the vehicle stands still
    GetParam().change(range);
    range.frames(2);
    const tb::Transform& gun = range.tower.GunParent->transform();
    const tb::Vec3 aim = range.target.transform().position() + tb::Vec3(0.0f, 1.0f, 0.0f);
    EXPECT_NEAR(glm::distance(gun.forward(), glm::normalize(aim - gun.position())), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TowerGunFollows,
    ::testing::Values(AimChange{"TheVehicleMoves",
                                [](TowerRange& r) {
                                    r.target.transform().setPosition({-5.0f, 3.0f, 8.0f});
                                }},
                      AimChange{"TheTowerIsMoved",
                                [](TowerRange& r) {
                                    r.slot.transform().setPosition(r.slot.transform().position() +
                                                                   tb::Vec3(6.0f, 0.0f, -4.0f));
                                }},
                      AimChange{"TheGunIsTurnedAway",
                                [](TowerRange& r) {
                                    r.gunParent.transform().setEulerAngles({0, 180, 0});
                                }},
                      AimChange{"AnotherHeadIsTurned",
                                [](TowerRange& r) {
                                    tb::SceneObject& head =
                                        r.scene().createObject("OtherHead", &r.body);
                                    head.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
                                    r.tower.GunParent = head;
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TowerGunFacingEdges, AnUnknownTankLevelStillFires) {
    TowerRange range;
    range.frames(1);
    range.profile.tankLevel = 7;
    ShotLog shots(range);
    shots.run(1.0);
    EXPECT_FALSE(shots.times().empty());
}

TEST(TowerGunFacingEdges, ADeadTowerNoLongerTurns) {
    TowerRange range;
    range.run(0.1);
    range.tower.TakeDamage(TowerRange::kTotalHealth);
    const tb::Quat before = range.gunParent.transform().localRotation();
    range.target.transform().setPosition({-6.0f, 2.0f, 6.0f});
    range.run(0.5);
    const tb::Quat after = range.gunParent.transform().localRotation();
    EXPECT_NEAR(glm::abs(glm::dot(before, after)), 1.0f, 1e-6f);
}

TEST(TowerAndJet, TheJetIsAttackedAndFacedWhileTheRayAimsAtTheTank) {
    TowerRange range;
    range.placeTarget(10.0f);  // the tank stays in sight; the player flies the jet
    range.panel.activeTank = range.jet;
    range.jet.transform().setPosition(range.body.transform().position() + tb::Vec3(3, 6, 3));
    range.frames(1);
    range.profile.tankLevel = 1;
    ShotLog shots(range);
    shots.run(1.5);
    EXPECT_FALSE(shots.times().empty());
    const tb::Vec3 wanted =
        glm::normalize(range.jet.transform().position() - range.gunParent.transform().position());
    EXPECT_NEAR(glm::distance(range.gunParent.transform().forward(), wanted), 0.0f, 1e-4f);
}

TEST(TowerAndJet, TheDistanceTestUsesTheJetNotTheTank) {
    TowerRange range;
    range.placeTarget(6.0f);  // the tank is close and in sight
    range.panel.activeTank = range.jet;
    range.jet.transform().setPosition(range.body.transform().position() + tb::Vec3(0, 10, 15));
    range.run(2.0);
    EXPECT_FALSE(range.tower.attackPending());
}

}  // namespace
}  // namespace game::testing
