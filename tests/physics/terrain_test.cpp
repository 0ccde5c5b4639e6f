// Heightfield terrain lines up with the terrain mesh of the same heights; meshes of triangles
// serve static scenery.
#include <gmock/gmock.h>

#include "engine/core/log.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/terrain_collider.hpp"
#include "tests/physics/physics_fixture.hpp"

namespace tb::testing {
namespace {

class Terrain : public PhysicsTest {
protected:
    // 3 x 3 samples, 2 m apart, starting at local (-2, -2), on an object placed at (10, 1, 5).
    // Heights run 0..4, so the physics library's middle-of-range centring shows if uncorrected.
    static constexpr float kCell = 2.0f;
    const std::vector<float> heights = {0, 0, 1,   // z = 0
                                        0, 4, 2,   // z = 1
                                        3, 0, 0};  // z = 2
    const Vec3 placed{10, 1, 5};
    const Vec2 origin{-2, -2};

    SceneObject& terrain() {
        SceneObject& t = object("terrain", placed);
        t.addComponent<TerrainCollider>().setHeights(heights, 3, 3, kCell, origin);
        return t;
    }
    Vec3 worldOf(float x, float z) const {
        return placed + Vec3(origin.x + x * kCell, 0, origin.y + z * kCell);
    }
    std::optional<float> groundAt(const Vec3& p) {
        const auto hit = world.raycast(Vec3(p.x, 50, p.z), Vec3(0, -1, 0));
        if (!hit) return std::nullopt;
        return hit->point.y;
    }
};

TEST_F(Terrain, EverySampleAndEveryCellCentreIsWhereTheMeshPutsIt) {
    terrain();
    // Samples on the rim are read a millimetre inside it.
    const auto inside = [](int i) {
        return static_cast<float>(i) + (i == 0 ? 5e-4f : i == 2 ? -5e-4f : 0);
    };
    for (int z = 0; z < 3; ++z) {
        for (int x = 0; x < 3; ++x) {
            const auto y = groundAt(worldOf(inside(x), inside(z)));
            ASSERT_TRUE(y) << x << "," << z;
            EXPECT_NEAR(*y, placed.y + heights[z * 3 + x], 1e-2f) << "sample " << x << "," << z;
        }
    }
    // Cells split from (x, z) to (x + 1, z + 1): the centre lies on that diagonal. The other
    // diagonal would give 0 and 1 here.
    EXPECT_NEAR(*groundAt(worldOf(0.5f, 0.5f)), placed.y + (0 + 4) / 2.0f, 1e-3f);
    EXPECT_NEAR(*groundAt(worldOf(1.5f, 1.5f)), placed.y + (4 + 0) / 2.0f, 1e-3f);
    EXPECT_FALSE(groundAt(worldOf(2.5f, 1.0f))) << "past the last sample there is no ground";
}

TEST_F(Terrain, ABodyComesToRestOnTheSurfaceAndRaysFromBelowPassThrough) {
    terrain();
    SceneObject& ball = object("ball", worldOf(1, 1) + Vec3(0, 8, 0));
    sphere(ball, 0.25f);
    body(ball);
    steps(100);
    EXPECT_NEAR(ball.transform().position().y, placed.y + 4 + 0.25f, 0.05f);

    SceneObject& roof = object("roof", worldOf(0, 0) + Vec3(0, 6, 0));
    box(roof);
    const auto hit = world.raycast(worldOf(0, 0) + Vec3(0, -1, 0), Vec3(0, 1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &roof);
}

TEST_F(Terrain, BadHeightsAreReportedAndLeaveNoGround) {
    struct Case {
        std::vector<float> heights;
        int width, depth;
        float cell;
        const char* message;
    };
    const Case cases[] = {
        {{0, 0, 0}, 2, 2, 1, "3 heights given for a grid of 2 x 2"},
        {{0, 0}, 2, 1, 1, "needs at least 2 on each side"},
        {{0, 0, 0, 0}, 2, 2, 0, "cell size 0.000000 is not positive"},
        {{0, 0, std::nanf(""), 0}, 2, 2, 1, "height 2 is not a finite number"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        SceneObject& t = object("hills");
        t.addComponent<TerrainCollider>().setHeights(c.heights, c.width, c.depth, c.cell);
        EXPECT_TRUE(capture.contains("TerrainCollider on 'hills'")) << c.message;
        EXPECT_TRUE(capture.contains(c.message)) << c.message;
        EXPECT_FALSE(world.raycast(Vec3(0.5f, 10, 0.5f), Vec3(0, -1, 0))) << c.message;
        scene.destroy(t);
        steps(1);
    }
}

TEST_F(Terrain, HeightsNamedInTheSceneDataAreTakenWhenTheColliderIsEnabledAndByEveryCopy) {
    // As the scene loader leaves a template: the heightmap field filled by name, never enabled.
    SceneObject& original = scene.createObject("hills", nullptr, false);
    original.transform().setPosition(placed);
    TerrainCollider& collider = original.addComponent<TerrainCollider>();
    collider.heightmap = HeightmapAsset(
        "hills", std::make_shared<Heightmap>(Heightmap::fromSamples(3, 3, kCell, heights, origin)));
    EXPECT_FALSE(collider.heights());

    SceneObject& copy = scene.instantiate(original, Vec3(40, 1, 5));
    copy.setActive(true);
    ASSERT_TRUE(copy.getComponent<TerrainCollider>()->heights());
    EXPECT_NEAR(*groundAt(Vec3(40, 0, 5)), 5.0f, 1e-3f) << "the copy's middle sample";

    original.setActive(true);
    EXPECT_NEAR(*groundAt(worldOf(1, 1)), placed.y + 4.0f, 1e-3f);
    EXPECT_NEAR(*groundAt(worldOf(1, 0.5f)), placed.y + 2.0f, 1e-3f);
}

TEST_F(Terrain, ATriangleMeshHoldsBodiesAndUnderABodyBecomesItsHull) {
    // A ramp: one quad rising from y = 0 at z = 0 to y = 2 at z = 4, its front face up (wound
    // counter-clockwise seen from above, as the engine's meshes are).
    const std::vector<Vec3> ramp = {{-2, 0, 0}, {2, 0, 0}, {2, 2, 4}, {-2, 2, 4}};
    const std::vector<std::uint32_t> faces = {0, 1, 2, 0, 2, 3};
    SceneObject& slope = object("slope");
    slope.addComponent<MeshCollider>().setMesh(ramp, faces);
    const auto hit = world.raycast(Vec3(0, 10, 2), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-3f);
    EXPECT_GT(hit->normal.y, 0.8f);
    EXPECT_LT(hit->normal.z, -0.4f) << "faces up the slope's front";

    LogCapture capture;
    SceneObject& rock = object("rock", Vec3(0, 5, 10));
    body(rock);
    rock.addComponent<MeshCollider>().setMesh(ramp, faces);
    steps(1);
    EXPECT_TRUE(
        capture.contains("MeshCollider on 'rock': loose triangles cannot move with a body"));
    const auto onRock = world.raycast(Vec3(0, 10, 12), Vec3(0, -1, 0));
    ASSERT_TRUE(onRock) << "the hull has a top";
    EXPECT_EQ(onRock->object, &rock);
}

TEST_F(Terrain, BrokenMeshesAreReportedByName) {
    const std::vector<Vec3> three = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    LogCapture capture;
    SceneObject& o = object("statue");
    auto& m = o.addComponent<MeshCollider>();
    m.setMesh(three, std::vector<std::uint32_t>{0, 1});
    EXPECT_TRUE(
        capture.contains("MeshCollider on 'statue': 2 indices do not make whole triangles"));
    m.setMesh(three, std::vector<std::uint32_t>{0, 1, 7});
    EXPECT_TRUE(capture.contains("index 7 is past the 3 vertices"));
    EXPECT_EQ(m.mesh(), nullptr);
}

}  // namespace
}  // namespace tb::testing
