/*
 * Checks the height grid beneath the terrain, from reading heights to generating and flattening
 * them. Small hand-written grids pin down interpolation, normals and the repair of bad input,
 * where the right answer can be worked out on paper. Generated grids are held to properties
 * instead: the same seed repeats, heights stay in range, and hills keep their place in metres.
 * Flattening is compared with a copy taken before it.
 */
#include <gtest/gtest.h>

#include "engine/assets/generated/heightmap.hpp"
#include "engine/assets/generated/heightmap_noise.hpp"
#include "engine/assets/generated/terrain_mesh.hpp"
#include "engine/core/log.hpp"

namespace tb {
namespace {

// 3 x 2 samples, 2 m apart, starting at world (10, -4):
//   z = -4:  0  2  4
//   z = -2:  6  8 10
Heightmap smallMap() {
    // Samples run along x first, then z. The last argument is the world x and z of sample (0, 0).
    return Heightmap::fromSamples(3, 2, 2.0f, {0, 2, 4, 6, 8, 10}, Vec2{10.0f, -4.0f});
}

TEST(Heightmap, SampledBackAtGridPointsAndBetweenThem) {
    const Heightmap map = smallMap();
    // For (12.5, -3.5), a quarter into its cell both ways, the near row gives 2.5 and the far row
    // 8.5, and a quarter of the way between them is 4. For (13, 50), z is held at the last row,
    // where x lies midway between 8 and 10, giving 9.
    struct Probe {
        float x, z, height;
    } probes[] = {
        {10, -4, 0},  {12, -4, 2},          {14, -2, 10},  // grid points
        {11, -4, 1},  {14, -3, 7},                         // along cell edges
        {11, -3, 4},  {12.5f, -3.5f, 4.0f},                // inside cells: bilinear
        {0, -100, 0}, {99, 99, 10},         {13, 50, 9},   // outside: nearest edge
    };
    for (const Probe& p : probes)
        EXPECT_FLOAT_EQ(map.heightAt(p.x, p.z), p.height) << p.x << ", " << p.z;
}

TEST(Heightmap, TerrainMeshSitsOnTheSamplesOfANonSquareMap) {
    // Width and depth differ so that mixing them up shows. There are 6 x 3 cells of two triangles,
    // 36 in all, and the last vertex is at x = -3 + 6 * 1.5 = 6 and z = 5 + 3 * 1.5 = 9.5.
    const Heightmap map =
        generateHeightmap(7, 4, 1.5f, {.seed = 3, .featureSize = 4.0f}, Vec2{-3.0f, 5.0f});
    const MeshData mesh = makeTerrain(map);
    ASSERT_EQ(mesh.vertices.size(), 28u);
    EXPECT_EQ(mesh.triangleCount(), 2u * 6u * 3u);
    for (const Vertex& v : mesh.vertices)
        EXPECT_FLOAT_EQ(map.heightAt(v.position.x, v.position.z), v.position.y);
    EXPECT_EQ(mesh.vertices.back().position, (Vec3{6.0f, map.sample(6, 3), 9.5f}));
}

TEST(Heightmap, NormalsComeFromTheNeighboursIncludingAtTheEdges) {
    // A ramp rising half a metre per metre towards +x, flat along z.
    std::vector<float> ramp;
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 4; ++x)
            ramp.push_back(0.5f * 2.0f * x);
    const Heightmap map = Heightmap::fromSamples(4, 3, 2.0f, ramp);
    // A slope of 0.5 along x leans the normal to (-0.5, 1, 0) before scaling. At an edge there is
    // one neighbour, so the rise must be divided by one cell: 1 m over 2 m. Dividing by two cells
    // would halve the slope.
    const Vec3 expected = glm::normalize(Vec3{-0.5f, 1.0f, 0.0f});
    for (const Vertex& v : makeTerrain(map).vertices) {
        EXPECT_NEAR(v.normal.x, expected.x, 1e-6f);
        EXPECT_NEAR(v.normal.y, expected.y, 1e-6f);
        EXPECT_NEAR(v.normal.z, 0.0f, 1e-6f);
    }
}

TEST(Heightmap, BadSizesAreRaisedAndAShortSampleListIsPadded) {
    // Must exist before the short list is passed in, or the message is missed.
    LogCapture log;
    const Heightmap tiny(1, 0, -2.0f);
    EXPECT_EQ(tiny.width(), 2);
    EXPECT_EQ(tiny.depth(), 2);
    EXPECT_GT(tiny.cellSize(), 0.0f);
    const Heightmap padded = Heightmap::fromSamples(2, 2, 1.0f, {5.0f});
    EXPECT_TRUE(log.contains("heightmap of 2 x 2 samples was given 1 heights"));
    EXPECT_EQ(padded.samples().size(), 4u);
    EXPECT_FLOAT_EQ(padded.sample(1, 1), 0.0f);
}

TEST(HeightmapNoise, SameSeedSameHillsAndEveryHeightInRange) {
    const TerrainNoise recipe{
        .seed = 42, .featureSize = 8.0f, .minHeight = -2.0f, .maxHeight = 6.0f};
    const Heightmap a = generateHeightmap(33, 17, 1.0f, recipe);
    EXPECT_EQ(a, generateHeightmap(33, 17, 1.0f, recipe));
    EXPECT_NE(a, generateHeightmap(33, 17, 1.0f, {.seed = 43, .featureSize = 8.0f}));
    EXPECT_GE(a.minHeight(), -2.0f);
    EXPECT_LE(a.maxHeight(), 6.0f);
    EXPECT_GT(a.maxHeight() - a.minHeight(), 1.0f) << "rolling, not flat";
}

TEST(HeightmapNoise, ResolutionDoesNotMoveTheHills) {
    const TerrainNoise recipe{.seed = 9, .featureSize = 6.0f};
    // Both grids span 10 m. Coarse sample (3, 4) and fine sample (6, 8) are the same spot, so the
    // noise must go by metres and not by index.
    const Heightmap fine = generateHeightmap(21, 21, 0.5f, recipe);
    const Heightmap coarse = generateHeightmap(11, 11, 1.0f, recipe);
    for (int z = 0; z < 11; ++z)
        for (int x = 0; x < 11; ++x)
            EXPECT_FLOAT_EQ(coarse.sample(x, z), fine.sample(2 * x, 2 * z));
}

TEST(FlattenArea, PadIsFlatAndBlendsIntoTheUntouchedGround) {
    const Heightmap hills =
        generateHeightmap(41, 41, 1.0f, {.seed = 5, .featureSize = 6.0f, .maxHeight = 8.0f});
    Heightmap map = hills;
    const FlatPad pad{.centre = {20.0f, 20.0f}, .radius = 5.0f, .blend = 4.0f, .height = 3.0f};
    flattenArea(map, pad);
    for (int z = 0; z < 41; ++z) {
        for (int x = 0; x < 41; ++x) {
            const float distance = glm::length(Vec2{x, z} - pad.centre);
            const float before = hills.sample(x, z), after = map.sample(x, z);
            if (distance <= pad.radius) {
                EXPECT_FLOAT_EQ(after, 3.0f);
            } else if (distance >= pad.radius + pad.blend) {
                EXPECT_FLOAT_EQ(after, before);
            } else {
                // Within the ring from 5 to 9 m the height must lie between the old ground and the
                // pad. The curve of the blend is left open.
                EXPECT_GE(after, std::min(before, 3.0f) - 1e-5f);
                EXPECT_LE(after, std::max(before, 3.0f) + 1e-5f);
            }
        }
    }
}

TEST(FlattenArea, WithoutAHeightThePadKeepsTheGroundAtItsCentre) {
    Heightmap map =
        generateHeightmap(21, 21, 1.0f, {.seed = 8, .featureSize = 5.0f, .maxHeight = 5.0f});
    // Read before flattening changes the ground. The centre lies between samples, so this is an
    // interpolated height.
    const float centreHeight = map.heightAt(10.5f, 7.25f);
    flattenArea(map, {.centre = {10.5f, 7.25f}, .radius = 3.0f, .blend = 0.0f});
    EXPECT_FLOAT_EQ(map.heightAt(10.5f, 7.25f), centreHeight);
    // Sample (9, 8) is about 1.68 m from the centre, well within the radius of 3.
    EXPECT_FLOAT_EQ(map.sample(9, 8), centreHeight);
}

}  // namespace
}  // namespace tb
