// Scenario: the authored tank driven by a scripted player over rolling terrain and over flat
// ground, on the real physics, for many seconds of game time.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/generated/heightmap_noise.hpp"
#include "engine/physics/terrain_collider.hpp"
#include "tests/game/support/vehicles_fixtures.hpp"

namespace game::testing {
namespace {

constexpr float kTankSpeed = 8.0f;
// From the tank's origin down to the bottom of its tracks.
constexpr float kHalfHeight = 0.5f;

// Moderately hilly: hills some 30 m across and up to 8 m high, with a flat pad at the start.
tb::Heightmap hills() {
    tb::TerrainNoise noise;
    noise.seed = 11;
    noise.featureSize = 30.0f;
    noise.octaves = 4;
    noise.roughness = 0.45f;
    noise.minHeight = 0.0f;
    noise.maxHeight = 8.0f;
    tb::Heightmap map = tb::generateHeightmap(301, 301, 1.0f, noise, {-150.0f, -150.0f});
    tb::flattenArea(map, {{0.0f, -60.0f}, 8.0f, 6.0f, std::nullopt});
    return map;
}

struct DriveRecord {
    float lowestClearance = 1e9f;
    float highestClearance = -1e9f;
    float leastUpright = 1.0f;
    float pathLength = 0.0f;
};

TEST(TerrainDrive, ScriptedDriveOverHillsStaysOnTheGroundAndUpright) {
    VehicleWorld world;
    world.load("tank.json");
    TankParts tank(world);
    const tb::Heightmap map = hills();
    tb::SceneObject& terrain = world.scene().createObject("Terrain");
    terrain.addComponent<tb::TerrainCollider>().setHeights(map.samples(), map.width(), map.depth(),
                                                           map.cellSize(), map.origin());
    const float padHeight = map.heightAt(0.0f, -60.0f);
    tank.object.transform().setPosition({0.0f, padHeight + kHalfHeight + 0.05f, -60.0f});
    tank.script.tankSpeed = kTankSpeed;

    DriveRecord record;
    float leastUprightOnPad = 1.0f;
    tb::Vec3 last = tank.object.transform().position();
    int frame = 0;
    world.replay("terrain_drive.input", 34 * 60, [&] {
        ++frame;
        const tb::Transform& t = tank.object.transform();
        const tb::Vec3 p = t.position();
        const float clearance = p.y - map.heightAt(p.x, p.z);
        const float upright = t.up().y;
        if (frame > 30) {  // once it has landed
            record.lowestClearance = std::min(record.lowestClearance, clearance);
            record.highestClearance = std::max(record.highestClearance, clearance);
        }
        record.leastUpright = std::min(record.leastUpright, upright);
        if (frame > 30 && glm::length(tb::Vec2(p.x, p.z - -60.0f)) < 6.0f) {
            leastUprightOnPad = std::min(leastUprightOnPad, upright);
        }
        record.pathLength += glm::length(tb::Vec2(p.x - last.x, p.z - last.z));
        last = p;
    });

    const tb::Vec3 end = tank.object.transform().position();
    RecordProperty("lowestClearance", std::to_string(record.lowestClearance));
    RecordProperty("highestClearance", std::to_string(record.highestClearance));
    RecordProperty("leastUpright", std::to_string(record.leastUpright));
    RecordProperty("pathLength", std::to_string(record.pathLength));
    // Never into the ground, never flying off a crest.
    EXPECT_GT(record.lowestClearance, 0.25f);
    EXPECT_LT(record.highestClearance, 1.5f);
    // Tilted by the slopes, never tipped over; level on the flat pad.
    EXPECT_GT(record.leastUpright, 0.8f);
    EXPECT_GT(leastUprightOnPad, 0.999f);
    // 29 seconds of driving: the tank is not held back on the climbs.
    EXPECT_GT(record.pathLength, 0.9f * 29.0f * kTankSpeed);
    EXPECT_LT(record.pathLength, 1.05f * 29.0f * kTankSpeed);
    EXPECT_LT(std::max(std::abs(end.x), std::abs(end.z)), 150.0f);
    EXPECT_TRUE(tank.object.activeSelf());
}

TEST(TerrainDrive, ScriptedDriveOnFlatGroundNeverTips) {
    VehicleWorld world;
    world.load("tank.json");
    world.addGround(0.0f);
    TankParts tank(world);
    tank.script.tankSpeed = kTankSpeed;

    float leastUpright = 1.0f;
    float lowest = 1e9f;
    float highest = -1e9f;
    int frame = 0;
    world.replay("flat_drive.input", 20 * 60, [&] {
        if (++frame < 30) return;
        const tb::Transform& t = tank.object.transform();
        leastUpright = std::min(leastUpright, t.up().y);
        lowest = std::min(lowest, t.position().y);
        highest = std::max(highest, t.position().y);
    });
    EXPECT_GT(leastUpright, 0.999f);
    EXPECT_NEAR(lowest, kHalfHeight, 0.05f);
    EXPECT_NEAR(highest, kHalfHeight, 0.05f);
}

}  // namespace
}  // namespace game::testing
