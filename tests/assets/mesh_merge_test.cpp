/*
 * Checks that appendMesh puts a part in place, joins it to the vertices already there and leaves a
 * mesh that still passes the shared checks. Two tests build a tank from three parts and look at
 * its counts, bounds and colours; the last places a sphere through transforms that mirror, stretch
 * or turn it.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/generated/box_mesh.hpp"
#include "engine/assets/generated/cylinder_mesh.hpp"
#include "engine/assets/generated/mesh_merge.hpp"
#include "engine/assets/generated/sphere_mesh.hpp"
#include "mesh_checks.hpp"

namespace tb {
namespace {

// A small tank: hull, turret and a barrel turned to point forward.
MeshData tankFromParts(Color hullColour) {
    MeshData tank;
    appendMesh(tank, makeBox({2.0f, 0.6f, 3.0f}), Mat4{1.0f}, hullColour);
    // The hull reaches y = 0.3 and the turret is 0.5 high, so lifting it by 0.3 + 0.25 = 0.55
    // rests it on the hull, with its top at 0.8.
    appendMesh(tank, makeBox({1.2f, 0.5f, 1.2f}), glm::translate(Mat4{1.0f}, {0.0f, 0.55f, 0.0f}));
    // The rotation applies before the translation: the cylinder, made along y, is laid along z and
    // then moved to 1.6, so it covers z = 0.6 to 2.6.
    const Mat4 barrel = glm::rotate(glm::translate(Mat4{1.0f}, {0.0f, 0.55f, 1.6f}),
                                    glm::radians(90.0f), {1, 0, 0});
    appendMesh(tank, makeCylinder(0.1f, 2.0f, 12), barrel);
    return tank;
}

TEST(MeshMerge, PartsKeepTheirTrianglesAndBoundsGrowToHoldThemAll) {
    const MeshData box = makeBox({2.0f, 0.6f, 3.0f});
    const MeshData tank = tankFromParts({0.2f, 0.5f, 0.2f, 1.0f});
    testing::expectWellFormed(tank);
    testing::expectWindingFollowsNormals(tank);
    testing::expectBoundsMatchVertices(tank);
    EXPECT_EQ(tank.vertices.size(),
              2 * box.vertices.size() + makeCylinder(0.1f, 2.0f, 12).vertices.size());
    EXPECT_NEAR(tank.bounds.max.z, 2.6f, 1e-5f) << "the barrel reaches past the hull";
    EXPECT_NEAR(tank.bounds.max.y, 0.8f, 1e-5f) << "the turret's top";
    // The parts' indices were moved past the vertices already there.
    EXPECT_EQ(tank.indices[box.indices.size()], box.indices[0] + box.vertices.size());
}

TEST(MeshMerge, TintPaintsOnlyThePartItCameWith) {
    const Color green{0.2f, 0.5f, 0.2f, 1.0f};
    const MeshData tank = tankFromParts(green);
    // A box's vertex count does not depend on its size, so a default box gives the index of the
    // turret's first vertex.
    const std::size_t hullVertices = makeBox().vertices.size();
    EXPECT_EQ(tank.vertices.front().colour, green);
    EXPECT_EQ(tank.vertices[hullVertices].colour, Color{});
}

TEST(MeshMerge, MirroredAndStretchedPartsStayOutwardFacing) {
    // The first transform has a negative determinant, which turns triangles inside out unless
    // their winding is flipped. The second stretches unevenly, which tilts normals that are
    // transformed like positions. The third mirrors two axes, so its determinant is (-2)(1)(-1) =
    // 2 and the winding must stay as it is.
    const Mat4 cases[] = {
        glm::scale(Mat4{1.0f}, {-1.0f, 1.0f, 1.0f}),
        glm::scale(Mat4{1.0f}, {3.0f, 0.5f, 1.0f}),
        glm::rotate(glm::scale(Mat4{1.0f}, {-2.0f, 1.0f, -1.0f}), 0.7f,
                    glm::normalize(Vec3{1, 2, 3})),
    };
    for (const Mat4& transform : cases) {
        MeshData placed;
        appendMesh(placed, makeSphere(1.0f, 12, 8), transform);
        testing::expectWellFormed(placed);
        testing::expectWindingFollowsNormals(placed);
        testing::expectClosedAndConsistent(placed);
        testing::expectNormalsOutward(placed);
    }
}

}  // namespace
}  // namespace tb
