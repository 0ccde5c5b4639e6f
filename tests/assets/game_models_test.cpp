// The game's own models and grounds: sound meshes, and the shapes that must match what
// collides (the belts' boxes, the terrain's heights) or must keep out of the playfield.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_cache.hpp"
#include "engine/assets/generated/generated_catalogue.hpp"
#include "engine/assets/generated/landscape_models.hpp"
#include "engine/assets/generated/map_terrains.hpp"
#include "engine/assets/generated/mesh_varieties.hpp"
#include "engine/assets/generated/tower_wrecks.hpp"
#include "engine/assets/generated/vehicle_models.hpp"
#include "tests/assets/mesh_checks.hpp"

namespace tb {
namespace {

using testing::expectWellFormed;
using testing::expectWindingFollowsNormals;

// Puts three hulls, three turrets, three guns, the jet and the track loop through both mesh
// checks. The makers are called directly, so a model is tested here even if no cache entry names
// it.
TEST(GameModels, EveryVehiclePartIsSoundAndFacesOutwards) {
    const struct {
        std::string name;
        MeshData mesh;
    } models[] = {
        {"scout hull", makeTankHull(TankLook::Scout)},
        {"rhino hull", makeTankHull(TankLook::Rhino)},
        {"titan hull", makeTankHull(TankLook::Titan)},
        {"scout turret", makeTankTurret(TankLook::Scout)},
        {"rhino turret", makeTankTurret(TankLook::Rhino)},
        {"titan turret", makeTankTurret(TankLook::Titan)},
        {"scout gun", makeTankGun(TankLook::Scout)},
        {"rhino gun", makeTankGun(TankLook::Rhino)},
        {"titan gun", makeTankGun(TankLook::Titan)},
        {"jet", makeJet()},
        {"track loop", makeTrackBelt()},
    };
    for (const auto& m : models) {
        SCOPED_TRACE(m.name);
        expectWellFormed(m.mesh);
        expectWindingFollowsNormals(m.mesh);
    }
}

// The same two checks for rocks, trees, houses and wrecks. A new look has to be added to this
// table by hand to be covered.
TEST(GameModels, EverySceneryVarietyAndTowerWreckIsSoundAndFacesOutwards) {
    const struct {
        std::string name;
        MeshData mesh;
    } models[] = {
        {"boulder", makeRock(RockLook::Boulder)},
        {"slab", makeRock(RockLook::Slab)},
        {"crag", makeRock(RockLook::Crag)},
        {"spire", makeRock(RockLook::Spire)},
        {"twin spire", makeRock(RockLook::TwinSpire)},
        {"column", makeRock(RockLook::Column)},
        {"pine", makeTree(TreeLook::Pine)},
        {"spruce", makeTree(TreeLook::Spruce)},
        {"broadleaf", makeTree(TreeLook::Broadleaf)},
        {"cottage", makeHouse(HouseLook::Cottage)},
        {"timber house", makeHouse(HouseLook::Timber)},
        {"townhouse", makeHouse(HouseLook::Townhouse)},
        {"bunker wreck", makeTowerWreck(TowerLook::Bunker)},
        {"sentry wreck", makeTowerWreck(TowerLook::Sentry)},
        {"gun tower wreck", makeTowerWreck(TowerLook::GunTower)},
        {"fortress wreck", makeTowerWreck(TowerLook::Fortress)},
    };
    for (const auto& m : models) {
        SCOPED_TRACE(m.name);
        expectWellFormed(m.mesh);
        expectWindingFollowsNormals(m.mesh);
    }
}

// The maps place each kind by its own name and size its colliders for that first look, so the
// others must keep to it: a bigger variety would show the tank driving into a rock.
TEST(SceneryVarieties, EveryKindComesInThreeLooksWithinItsFirstLooksFootprint) {
    AssetCache cache;
    // Must come before the lookups below, which find the kinds by name in this cache.
    addGeneratedAssets(cache);
    for (const char* kind : {"boulder", "rock_spire", "pine_tree", "house"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(cache.defines<MeshVarieties>(kind));
        const auto varieties = cache.get<MeshVarieties>(kind);
        // An ASSERT, because front() on an empty list is undefined.
        ASSERT_GE(varieties->meshes.size(), 3u);
        EXPECT_EQ(varieties->meshes.front(), kind) << "the first look is the one the maps name";
        const Bounds first = cache.get<MeshData>(kind)->bounds;
        // Five hundredths of the first look's size on each axis. If that look is 2 m wide, another
        // may stick out by 0.1 m on either side.
        const Vec3 slack = first.size() * 0.05f;
        // Holds each look's vertex positions as one flat list of numbers. Two looks with the same
        // positions in the same order fall together in the set, so its size tells how many shapes
        // differ. Colours and normals are left out, and a mere repaint does not count as a look of
        // its own.
        std::set<std::vector<float>> shapes;
        for (const std::string& name : varieties->meshes) {
            SCOPED_TRACE(name);
            const auto mesh = cache.get<MeshData>(name);
            ASSERT_TRUE(mesh);
            std::vector<float> corners;
            for (const Vertex& v : mesh->vertices)
                corners.insert(corners.end(), {v.position.x, v.position.y, v.position.z});
            shapes.insert(std::move(corners));
            // Each axis is held on both sides, height included. The first look is in the list too
            // and passes against itself.
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GE(mesh->bounds.min[axis], first.min[axis] - slack[axis]) << axis;
                EXPECT_LE(mesh->bounds.max[axis], first.max[axis] + slack[axis]) << axis;
            }
        }
        EXPECT_EQ(shapes.size(), varieties->meshes.size()) << "each a look of its own";
    }
}

TEST(SceneryVarieties, ASpotAlwaysPicksTheSameVarietyAndAWoodShowsThemAll) {
    // The names are given by hand, since the pick needs no meshes and so no cache.
    const MeshVarieties trees{{"pine", "spruce", "broadleaf"}};
    std::set<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        // Thirty spots along a slanting line; for i = 10 the spot is (-13, 2, -37).
        const Vec3 at{-50.0f + 3.7f * i, 1.0f + 0.1f * i, -90.0f + 5.3f * i};
        const std::string& picked = varietyAt(trees, at);
        // The nudge is 3 to 4 mm on each axis, so the pick must not depend on the exact bits of
        // the position.
        EXPECT_EQ(varietyAt(trees, at + Vec3{0.004f, -0.004f, 0.003f}), picked)
            << "a placement read back with float noise keeps its look";
        seen.insert(picked);
    }
    // Thirty spots must between them pick each of the three names at least once. A pick that is
    // steady but stuck on one name would pass the check in the loop and fail here.
    EXPECT_EQ(seen.size(), trees.meshes.size());
}

// The belt must reach exactly from -0.5 to 0.5 on each axis, so that an object's scale is also the
// belt's size in metres.
TEST(GameModels, TheTrackLoopFillsTheUnitBoxTheBeltObjectsScale) {
    const MeshData belt = makeTrackBelt();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(belt.bounds.min[axis], -0.5f, 1e-5f) << axis;
        EXPECT_NEAR(belt.bounds.max[axis], 0.5f, 1e-5f) << axis;
    }
    // Started the wrong way round so that the first u in 0..1 replaces them. If no vertex
    // qualified they would stay at 1 and 0, and both checks below would fail.
    float uMin = 1.0f, uMax = 0.0f;
    // A normal with no x part belongs to the surface running round the loop. Vertices facing
    // sideways are skipped, as their u does not follow the tread.
    for (const Vertex& v : belt.vertices)
        if (v.normal.x == 0.0f) {
            uMin = std::min(uMin, v.uv.x);
            uMax = std::max(uMax, v.uv.x);
        }
    EXPECT_EQ(uMin, 0.0f) << "the tread's u runs once round, so the scrolled texture meets itself";
    EXPECT_EQ(uMax, 1.0f);
}

// The parameter is the map's number, passed to the makers of the heights and the meshes alike.
class MapGround : public ::testing::TestWithParam<int> {};

TEST_P(MapGround, TheTerrainMeshStandsOnTheCollidersHeights) {
    const Heightmap heights = makeMapHeightmap(GetParam());
    const MeshData terrain = makeMapTerrainMesh(heights, GetParam());
    expectWellFormed(terrain);
    // One vertex for each height sample. A failure ends the test here, before the loop.
    ASSERT_EQ(terrain.vertices.size(), heights.samples().size());
    for (const Vertex& v : terrain.vertices)
        ASSERT_NEAR(v.position.y, heights.heightAt(v.position.x, v.position.z), 1e-3f);
}

// Splits the horizon's vertices by where they lie against the rectangle between the first and last
// height samples. None may be inside it, and those in line with a border must be lower than the
// ground there.
TEST_P(MapGround, TheHorizonStartsUnderTheMapsEdgeAndNeverCoversThePlayfield) {
    const Heightmap heights = makeMapHeightmap(GetParam());
    const MeshData horizon = makeMapHorizonMesh(heights, GetParam());
    expectWellFormed(horizon);
    expectWindingFollowsNormals(horizon);
    const Vec3 first = heights.samplePosition(0, 0);
    const Vec3 last = heights.samplePosition(heights.width() - 1, heights.depth() - 1);
    for (const Vertex& v : horizon.vertices) {
        // The 1 mm margin makes a vertex on the border count as edge and not as inside. The
        // comparison relies on the first sample having the smaller x and z.
        const bool inside = v.position.x > first.x + 1e-3f && v.position.x < last.x - 1e-3f &&
                            v.position.z > first.z + 1e-3f && v.position.z < last.z - 1e-3f;
        ASSERT_FALSE(inside) << "a horizon vertex inside the map at " << v.position.x << ", "
                             << v.position.z;
        // Looks at each border line by itself, so a vertex far out but in line with a border
        // counts as well. heightAt then answers with the height of the nearest edge, and the
        // vertex must be below that.
        const bool onEdge =
            std::abs(v.position.x - first.x) < 1e-3f || std::abs(v.position.x - last.x) < 1e-3f ||
            std::abs(v.position.z - first.z) < 1e-3f || std::abs(v.position.z - last.z) < 1e-3f;
        if (onEdge) {
            ASSERT_LT(v.position.y, heights.heightAt(v.position.x, v.position.z))
                << "the seam tucks under the terrain's edge";
        }
    }
    // Out past where the play camera's fog closes.
    EXPECT_LT(horizon.bounds.min.x, first.x - 300.0f);
    EXPECT_GT(horizon.bounds.max.z, last.z + 300.0f);
}

// Each MapGround test runs once for each number here. A fourth map is not covered until its number
// is added.
INSTANTIATE_TEST_SUITE_P(Maps, MapGround, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace tb
