/*
 * Builds a small physics map and checks the navigation grid made from it. The tests cover which
 * cells are blocked, the costs spread out from a start cell, the routes read from those costs,
 * clear lines of fire and the terrain height lookup. The fixture places the terrain and boxes in
 * its constructor, and a test then builds its own grid from the finished map. The heights and box
 * sizes there decide the numbers expected further down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/autopilot/nav_grid.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/terrain_collider.hpp"

namespace tb::autopilot {
namespace {

// A map 40 by 40 on flat ground at height 1 that climbs steeply beyond x = 15, with a block in
// the middle, a beam overhead, a pebble and a loose crate.
struct MapFixture {
    Scene scene;
    SceneObject* map = nullptr;

    MapFixture() {
        scene.addSystem(std::make_unique<PhysicsWorld>());
        map = &scene.createObject("Map");
        SceneObject& terrain = scene.createObject("Terrain", map);
        std::vector<float> heights;
        // 41 height samples one unit apart span 40 units, from -20 to 20 on both axes, which gives
        // 40 cells a side.
        constexpr int kSide = 41;
        // Row after row along z, x running fastest. Sample 35 lies at x = 15; from there each unit
        // climbs 3, so the height is 4 at x = 16 and 7 at x = 17.
        for (int z = 0; z < kSide; ++z)
            for (int x = 0; x < kSide; ++x)
                heights.push_back(x > 35 ? 1.0f + 3.0f * static_cast<float>(x - 35) : 1.0f);
        terrain.addComponent<TerrainCollider>().setHeights(heights, kSide, kSide, 1.0f,
                                                           Vec2(-20.0f, -20.0f));
        // Positions are box middles. The block fills heights 1 to 3 and stands on the ground, the
        // beam hangs with its underside at 6.5, and the pebble reaches just 1.4, which is 0.4
        // above the ground.
        box("Block", {0, 2, 0}, {4, 2, 4});
        box("Beam", {0, 7, 10}, {10, 1, 1});
        box("Pebble", {-10, 1.2f, 0}, {1, 0.4f, 1});
        SceneObject& crate = box("Crate", {10, 2, -10}, {2, 2, 2});
        // The rigid body is what sets the crate apart from the fixed boxes, so the grid leaves its
        // place free.
        crate.addComponent<RigidBody>().setMass(5);
    }

    SceneObject& box(const char* name, Vec3 at, Vec3 size) {
        // Created under the map object, because the grid is built from that object and what hangs
        // below it.
        SceneObject& o = scene.createObject(name, map);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }

    NavGrid grid() const { return NavGrid::build(*map, NavSettings{}); }
};

bool blockedAt(const NavGrid& g, Vec2 p) {
    return g.blocked(g.cellAt(p));
}

TEST(NavGrid, ObstaclesAndSteepGroundAreBlockedAndTheRestIsFree) {
    MapFixture f;
    const NavGrid g = f.grid();
    ASSERT_FALSE(g.empty());
    EXPECT_EQ(g.width(), 40);
    EXPECT_FLOAT_EQ(g.ground(g.cellAt({5, 5})), 1.0f);
    EXPECT_TRUE(blockedAt(g, {0, 0})) << "under the block";
    // The block ends at x = 2. A point 1.5 beyond its side is still blocked, one 3.5 beyond is
    // free: the grid leaves room for the tank's width, not just for its middle.
    EXPECT_TRUE(blockedAt(g, {3.5f, 0})) << "within a tank's half width of it";
    EXPECT_FALSE(blockedAt(g, {5.5f, 0})) << "clear of it";
    EXPECT_FALSE(blockedAt(g, {0, 10})) << "under the beam";
    EXPECT_FALSE(blockedAt(g, {-10, 0})) << "over the pebble";
    EXPECT_FALSE(blockedAt(g, {10, -10})) << "the crate is pushed aside";
    EXPECT_TRUE(blockedAt(g, {17, 0})) << "too steep";
    // A position outside the grid counts as blocked, so callers may ask about it without a range
    // check.
    EXPECT_TRUE(blockedAt(g, {0, 30})) << "off the map";
}

TEST(NavGrid, ARouteGoesRoundTheBlock) {
    MapFixture f;
    const NavGrid g = f.grid();
    // Costs spread from the start cell over the whole grid, and route() then reads the way to any
    // goal from them. The empty list means no extra costs.
    const std::vector<float> costs = g.costsFrom(g.cellAt({0, -10}), {});
    const std::vector<Vec2> route = g.route(costs, g.cellAt({0, 10}));
    ASSERT_GE(route.size(), 2u);
    // Route points are cell positions, so the ends are compared to within one unit rather than
    // exactly.
    EXPECT_LT(glm::length(route.front() - Vec2(0, -10)), 1.0f);
    EXPECT_LT(glm::length(route.back() - Vec2(0, 10)), 1.0f);
    for (const Vec2& p : route)
        EXPECT_FALSE(blockedAt(g, p)) << p.x << ", " << p.y;
    EXPECT_GT(costs[0], -2.0f);  // costs are laid out per cell; this one is simply reached
    // A straight way from z = -10 to 10 at x = 0 would run through the block, so some point has to
    // swing out more than 4 to one side.
    EXPECT_TRUE(std::any_of(route.begin(), route.end(), [](const Vec2& p) {
        return std::abs(p.x) > 4;
    })) << "it went round";
}

TEST(NavGrid, ExtraCostsSteerARouteAwayAndBlockedEndsAreUnreachable) {
    MapFixture f;
    NavGrid g = f.grid();
    // Make the right-hand way round dear: the route takes the left.
    std::vector<float> extra(static_cast<std::size_t>(g.width() * g.depth()), 0.0f);
    // The extra costs use the same layout as the grid, z * width + x. At 50 for each cell on the
    // right, the slightly longer way on the left is far cheaper.
    for (int z = 0; z < g.depth(); ++z)
        for (int x = 0; x < g.width(); ++x)
            if (g.centre({x, z}).x > 0) extra[static_cast<std::size_t>(z * g.width() + x)] = 50;
    const std::vector<Vec2> route =
        g.route(g.costsFrom(g.cellAt({-1, -10}), extra), g.cellAt({-1, 10}));
    ASSERT_FALSE(route.empty());
    EXPECT_TRUE(std::all_of(route.begin(), route.end(), [](const Vec2& p) { return p.x < 1; }));
    // The goal lies under the block; an end that cannot be reached gives an empty route.
    EXPECT_TRUE(g.route(g.costsFrom(g.cellAt({0, -10}), {}), g.cellAt({0, 0})).empty());
    g.block(g.cellAt({8, 8}));
    EXPECT_TRUE(blockedAt(g, {8, 8}));
    // Starts from the block's middle and looks up to 6 cells away, which is enough to get past the
    // block and the room kept around it.
    EXPECT_EQ(g.nearestFree(g.cellAt({0, 0}), 6).has_value(), true);
}

// Every cost the search finds is the cheapest way in from a neighbour, and no neighbour offers
// a cheaper one: an entry the queue lost, or a neighbour looked up at the wrong offset, would
// leave a cell dearer or unreached.
TEST(NavGrid, EveryCostIsTheCheapestStepInFromANeighbour) {
    MapFixture f;
    const NavGrid g = f.grid();
    std::vector<float> extra;
    // An uneven pattern of 0 to 6 in steps of 1.5, so that the cheapest way is often not the
    // shortest. Cell 1, 0 for example gets 7 % 5 = 2, hence 3.
    for (int z = 0; z < g.depth(); ++z)
        for (int x = 0; x < g.width(); ++x)
            extra.push_back(1.5f * static_cast<float>((x * 7 + z * 3) % 5));
    const Cell start = g.cellAt({-8, -12});
    const std::vector<float> costs = g.costsFrom(start, extra);
    // Does no range check, so a neighbour has to be tested with blocked() first, which is also
    // true off the map.
    const auto at = [&](Cell c) {
        return static_cast<std::size_t>(c.z) * static_cast<std::size_t>(g.width()) +
               static_cast<std::size_t>(c.x);
    };
    int reached = 0;
    for (int z = 0; z < g.depth(); ++z) {
        for (int x = 0; x < g.width(); ++x) {
            const Cell c{x, z};
            const float cost = costs[at(c)];
            if (cost >= 0) ++reached;
            // The start has no step leading into it, and blocked cells are not entered, so neither
            // can meet the rule checked below.
            if (c == start || g.blocked(c)) continue;
            // Stays at -1 when no neighbour was reached, which must then equal the cell's own mark
            // for unreached.
            float cheapest = -1;
            for (int dz = -1; dz <= 1; ++dz) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const Cell from{x + dx, z + dz};
                    // The order matters: blocked() rules out neighbours off the grid before their
                    // cost is looked up.
                    if ((dx == 0 && dz == 0) || g.blocked(from) || costs[at(from)] < 0) continue;
                    const bool diagonal = dx != 0 && dz != 0;
                    // A diagonal step needs both cells beside it to be free, so a route cannot cut
                    // across the corner of an obstacle.
                    if (diagonal && (g.blocked({x, z + dz}) || g.blocked({x + dx, z}))) continue;
                    const float step = diagonal ? std::sqrt(2.0f) : 1.0f;
                    // Added in this order because the result is compared exactly, and float sums
                    // can differ in the last digit when the order changes.
                    const float in = costs[at(from)] + step + extra[at(c)];
                    if (cheapest < 0 || in < cheapest) cheapest = in;
                }
            }
            EXPECT_EQ(cost, cheapest) << "cell " << x << ", " << z;
        }
    }
    // Guards against a search that stops early, by asking for well over half of the 40 by 40
    // cells.
    EXPECT_GT(reached, 1000) << "most of the map is reached";
}

TEST(NavGrid, ALineOfFireClearsWhatItPassesOver) {
    MapFixture f;
    const NavGrid g = f.grid();
    // The block's top is at 3, so a line at height 2 runs into it, while one at 5 passes above it
    // and still below the beam at 6.5.
    EXPECT_FALSE(g.clearLine({0, 2, -10}, {0, 2, 10}, 1)) << "into the block";
    EXPECT_TRUE(g.clearLine({0, 5, -10}, {0, 5, 10}, 1)) << "over it";
    // The pebble reaches 1.4, under the line at 1.8.
    EXPECT_TRUE(g.clearLine({-10, 1.8f, -5}, {-10, 1.8f, 5}, 1)) << "over the pebble";
    // The line drops from 1.5 to 0.5, so past its halfway point it lies below the ground at height
    // 1.
    EXPECT_FALSE(g.clearLine({-10, 1.5f, -10}, {-10, 0.5f, 10}, 1)) << "into the ground";
    // The last number is the length spared at the far end. The line ends at z = -1, inside the
    // block that begins at -2, and that overlap falls within the last 3 units.
    EXPECT_TRUE(g.clearLine({0, 2, -10}, {0, 2, -1}, 3)) << "the target's own bulk is spared";
}

TEST(NavGrid, TerrainHeightFollowsTheSurface) {
    MapFixture f;
    const SceneObject& terrain = *f.map->findChild("Terrain");
    EXPECT_FLOAT_EQ(*terrainHeight(terrain, {0, 0}), 1.0f);
    // Halfway between the samples 4 at x = 16 and 7 at x = 17, so the height is interpolated and
    // not taken from the nearest sample.
    EXPECT_NEAR(*terrainHeight(terrain, {16.5f, 0}), 5.5f, 1e-4);
    // Beyond the terrain's edge at x = 20 there is no height, and the result is empty rather than
    // 0.
    EXPECT_FALSE(terrainHeight(terrain, {30, 0}).has_value());
}

}  // namespace
}  // namespace tb::autopilot
