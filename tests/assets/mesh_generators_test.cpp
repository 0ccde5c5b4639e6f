/*
 * Runs one table of shapes through the shared mesh checks, each shape with the bounds and texture
 * range it should have. generatorCases() feeds the MeshGenerator suite whole, and closedCases()
 * filters the same table for ClosedSolid, so a new row reaches the suites without further work.
 * Two plain tests at the end cover level surfaces and parameters the generators have to correct.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/generated/box_mesh.hpp"
#include "engine/assets/generated/capsule_mesh.hpp"
#include "engine/assets/generated/cone_mesh.hpp"
#include "engine/assets/generated/cylinder_mesh.hpp"
#include "engine/assets/generated/heightmap_noise.hpp"
#include "engine/assets/generated/plane_mesh.hpp"
#include "engine/assets/generated/sphere_mesh.hpp"
#include "engine/assets/generated/terrain_mesh.hpp"
#include "engine/core/log.hpp"
#include "mesh_checks.hpp"

namespace tb {
namespace {

// The mesh is held as a function, so it is built inside the test that needs it and not while the
// suites are being registered.
struct GeneratorCase {
    std::string name;
    std::function<MeshData()> make;
    Bounds expected;
    // Closed convex solid centred on its bounds.
    bool closedConvex = true;
    // Largest u or v the mesh may use; the smallest is 0.
    float uvRepeat = 1.0f;
};

// GoogleTest finds this through the argument's namespace and prints the name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const GeneratorCase& c, std::ostream* os) {
    *os << c.name;
}

Bounds centred(Vec3 size) {
    return {-size * 0.5f, size * 0.5f};
}

// 9 by 6 samples make 8 and 5 steps of 1.5, so from the corner (-4, 2) the map reaches x = -4 + 12
// = 8 and z = 2 + 7.5 = 9.5, the limits the terrain row expects.
Heightmap hillyMap() {
    return generateHeightmap(
        9, 6, 1.5f, {.seed = 7, .featureSize = 5.0f, .minHeight = -1.0f, .maxHeight = 3.0f},
        Vec2{-4.0f, 2.0f});
}

std::vector<GeneratorCase> generatorCases() {
    // The terrain row copies this map into its lambda, because the lambda runs after this function
    // has returned.
    const Heightmap hills = hillyMap();
    return {
        {"unit_box", [] { return makeBox(); }, centred(Vec3{1.0f})},
        {"long_box",
         [] {
             return makeBox({2.0f, 0.5f, 3.0f});
         },
         centred({2.0f, 0.5f, 3.0f})},
        {"cylinder", [] { return makeCylinder(0.5f, 1.0f, 24); }, centred({1.0f, 1.0f, 1.0f})},
        {"flat_wide_cylinder", [] { return makeCylinder(2.0f, 0.3f, 8); },
         centred({4.0f, 0.3f, 4.0f})},
        {"sphere", [] { return makeSphere(0.5f, 24, 16); }, centred(Vec3{1.0f})},
        {"coarse_sphere", [] { return makeSphere(3.0f, 4, 2); }, centred(Vec3{6.0f})},
        {"cone", [] { return makeCone(0.5f, 1.0f, 24); }, centred({1.0f, 1.0f, 1.0f})},
        {"tall_cone", [] { return makeCone(1.0f, 3.0f, 4); }, centred({2.0f, 3.0f, 2.0f})},
        {"capsule", [] { return makeCapsule(0.5f, 2.0f, 24, 6); }, centred({1.0f, 2.0f, 1.0f})},
        {"capsule_without_body", [] { return makeCapsule(0.5f, 1.0f, 8, 1); }, centred(Vec3{1.0f})},
        {"long_capsule", [] { return makeCapsule(1.0f, 5.0f, 12, 3); },
         centred({2.0f, 5.0f, 2.0f})},
        {"plane", [] { return makePlane(Vec2{10.0f}); }, centred({10.0f, 0.0f, 10.0f}), false},
        {"subdivided_plane",
         [] {
             return makePlane({4.0f, 2.0f}, 3, 5, 4.0f);
         },
         centred({4.0f, 0.0f, 2.0f}), false, 4.0f},
        {"terrain",
         [hills] { return makeTerrain(hills, 2.0f); },
         {{-4.0f, hills.minHeight(), 2.0f}, {8.0f, hills.maxHeight(), 9.5f}},
         false,
         2.0f},
    };
}

class MeshGenerator : public ::testing::TestWithParam<GeneratorCase> {};

TEST_P(MeshGenerator, IsWellFormedWithUnitNormals) {
    testing::expectWellFormed(GetParam().make());
}

TEST_P(MeshGenerator, FrontFacesWindWithTheirNormals) {
    testing::expectWindingFollowsNormals(GetParam().make());
}

// The first check ties the stored bounds to the vertices, the loop ties them to the size asked
// for. A mesh built at the wrong scale would pass the first alone.
TEST_P(MeshGenerator, BoundsHoldTheVerticesAndTheRequestedSize) {
    const MeshData m = GetParam().make();
    testing::expectBoundsMatchVertices(m);
    const Bounds& want = GetParam().expected;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(m.bounds.min[axis], want.min[axis], 1e-5f) << "axis " << axis;
        EXPECT_NEAR(m.bounds.max[axis], want.max[axis], 1e-5f) << "axis " << axis;
    }
}

// The mirror check looks only at orientation, so the loop adds the range: the subdivided plane may
// go up to 4, a box only up to 1.
TEST_P(MeshGenerator, TexturesReadUprightFromOutside) {
    const MeshData m = GetParam().make();
    testing::expectUvNotMirrored(m);
    for (const Vertex& v : m.vertices) {
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_GE(v.uv.y, 0.0f);
        EXPECT_LE(v.uv.x, GetParam().uvRepeat + 1e-6f);
        EXPECT_LE(v.uv.y, GetParam().uvRepeat + 1e-6f);
    }
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Generated, MeshGenerator, ::testing::ValuesIn(generatorCases()),
                         [](const auto& info) { return info.param.name; });

class ClosedSolid : public ::testing::TestWithParam<GeneratorCase> {};

// Planes and terrain have open edges, and the outward check measures from the centre of the
// bounds, so only rows marked closedConvex can take these checks.
TEST_P(ClosedSolid, IsWatertightWithOutwardNormals) {
    const MeshData m = GetParam().make();
    testing::expectClosedAndConsistent(m);
    testing::expectNormalsOutward(m);
}

std::vector<GeneratorCase> closedCases() {
    std::vector<GeneratorCase> closed;
    for (const GeneratorCase& c : generatorCases())
        if (c.closedConvex) closed.push_back(c);
    return closed;
}

INSTANTIATE_TEST_SUITE_P(Generated, ClosedSolid, ::testing::ValuesIn(closedCases()),
                         [](const auto& info) { return info.param.name; });

TEST(MeshGenerators, FaceUpSurfacesPointUp) {
    for (const MeshData& m : {makePlane({3.0f, 2.0f}, 2, 2), makeTerrain(Heightmap(4, 3, 1.0f))})
        for (const Vertex& v : m.vertices)
            EXPECT_FLOAT_EQ(v.normal.y, 1.0f);
}

TEST(MeshGenerators, UnusableParametersAreRaisedAndReported) {
    // Capture has to start before the call, since the messages are logged while the mesh is being
    // made.
    LogCapture log;
    const MeshData cylinder = makeCylinder(-1.0f, 1.0f, 1);
    EXPECT_TRUE(log.contains("cylinder segments is 1, using 3"));
    EXPECT_TRUE(log.contains("cylinder radius is -1"));
    testing::expectWellFormed(cylinder);
    testing::expectClosedAndConsistent(cylinder);
    log.clear();
    const MeshData capsule = makeCapsule(1.0f, 0.5f);
    EXPECT_NEAR(capsule.bounds.size().y, 2.0f, 1e-5f)
        << "a capsule shorter than two radii is a sphere";
}

}  // namespace
}  // namespace tb
