/*
 * Checks how a transform turns Euler angles, positions and parents into local and world placement.
 * Each test builds a small scene, sets local or world values on its objects' transforms, and reads
 * back the derived ones. Two table-driven suites cover angle normalisation and the axis
 * conventions; the remaining tests cover parent chains, reparenting, aiming, version counting and
 * the refusal of cycles. Most derived vectors are compared within a tolerance, while angles that
 * were set directly must read back exactly.
 */
#include "engine/core/transform.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene.hpp"

namespace tb {
namespace {

// Compares each component on its own within eps, since rotations computed in floats rarely land on
// exact values.
void expectVec(const Vec3& actual, const Vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

struct EulerCase {
    Vec3 set;
    Vec3 readBack;
};

class EulerReadBack : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerReadBack, NormalisesAndReadsExactValuesExactly) {
    Scene scene;
    Transform& t = scene.createObject("o").transform();
    t.setLocalEulerAngles(GetParam().set);
    const Vec3 e = t.localEulerAngles();
    // Exact equality on purpose: weapon limits compare these readings.
    EXPECT_EQ(e.x, GetParam().readBack.x);
    EXPECT_EQ(e.y, GetParam().readBack.y);
    EXPECT_EQ(e.z, GetParam().readBack.z);
}

// Angles wrap into 0 up to 360, so -90 reads 270 and 720 reads 0. A pitch past straight down is
// rewritten as the same orientation with x at most 90: 91 becomes 180 - 91 = 89, with y and z each
// turned by 180. Exactly 90 stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Table, EulerReadBack,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{-0.5f, 0, 0}, {359.5f, 0, 0}},
                      EulerCase{{331, 0, 0}, {331, 0, 0}}, EulerCase{{0, -90, 0}, {0, 270, 0}},
                      EulerCase{{0, 720, 0}, {0, 0, 0}}, EulerCase{{0, 370, 15}, {0, 10, 15}},
                      EulerCase{{91, 0, 0}, {89, 180, 180}},
                      EulerCase{{180, 10, 20}, {0, 190, 200}},
                      EulerCase{{-360, -14, 346}, {0, 346, 346}},
                      EulerCase{{90, 0, 0}, {90, 0, 0}}));

TEST(Transform, EulerDecomposedFromARotationStaysInRangeAndSnapsNoise) {
    Scene scene;
    Transform& t = scene.createObject("o").transform();
    t.setLocalEulerAngles({10, 20, 30});
    t.rotateLocal({0, 0, 0});  // drops the kept angles, forcing a decomposition
    expectVec(t.localEulerAngles(), {10, 20, 30});
    // Only a rotation is given here, so the angles have to be worked out from it, and -5 must come
    // back as 355.
    t.setLocalRotation(Transform::fromEuler({-5, 0, 0}));
    expectVec(t.localEulerAngles(), {355, 0, 0});
    t.setLocalRotation(Transform::fromEuler({0, 0, 0}));
    // Compared exactly, so a residue just above 0 or just below 360 would fail.
    EXPECT_EQ(t.localEulerAngles(), Vec3(0, 0, 0));
}

struct DirectionCase {
    Vec3 euler;
    Vec3 forward;
    Vec3 up;
    Vec3 right;
};

class Directions : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(Directions, FollowTheAxisConventions) {
    Scene scene;
    Transform& t = scene.createObject("o").transform();
    t.setLocalEulerAngles(GetParam().euler);
    expectVec(t.forward(), GetParam().forward);
    expectVec(t.up(), GetParam().up);
    expectVec(t.right(), GetParam().right);
}

// Sine and cosine of 45 degrees, the components of a unit vector midway between two axes.
const float kHalf = 0.70710678f;
INSTANTIATE_TEST_SUITE_P(
    Table, Directions,
    ::testing::Values(DirectionCase{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
                      // positive y turns right
                      DirectionCase{{0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
                      // positive x lowers the front
                      DirectionCase{{45, 0, 0}, {0, -kHalf, kHalf}, {0, kHalf, kHalf}, {1, 0, 0}},
                      // positive z lowers the left side
                      DirectionCase{{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                      // Z, then X, then Y: pitch down 90 then yaw right 90 points the nose down
                      DirectionCase{{90, 90, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}}));

TEST(Transform, ComposedParentsGiveWorldPlacement) {
    Scene scene;
    SceneObject& root = scene.createObject("root");
    SceneObject& child = scene.createObject("child", &root);
    SceneObject& grandchild = scene.createObject("grandchild", &child);
    root.transform().setLocalPosition({10, 0, 0});
    root.transform().setLocalEulerAngles({0, 90, 0});
    child.transform().setLocalPosition({0, 0, 2});  // 2 ahead of a root facing +x
    child.transform().setLocalScale({2, 2, 2});
    grandchild.transform().setLocalPosition({0, 1, 0});
    grandchild.transform().setLocalEulerAngles({0, 90, 0});

    // The root's 90 degree yaw turns the child's local +z into world +x, so 10 + 2 gives 12.
    expectVec(child.transform().position(), {12, 0, 0});
    // The child's scale doubles the grandchild's offset of 1 up, giving y = 2.
    expectVec(grandchild.transform().position(), {12, 2, 0});
    // The yaws of root and grandchild add up, 90 + 90 = 180, so forward is -z.
    expectVec(grandchild.transform().forward(), {0, 0, -1});
    expectVec(grandchild.transform().eulerAngles(), {0, 180, 0});
    expectVec(grandchild.transform().lossyScale(), {2, 2, 2});
    expectVec(grandchild.transform().inverseTransformPoint({12, 2, 0}), {0, 0, 0});
}

TEST(Transform, SettingWorldPositionUnderAParentAndReparentingKeepPlacement) {
    Scene scene;
    SceneObject& parent = scene.createObject("parent");
    SceneObject& o = scene.createObject("o", &parent);
    parent.transform().setLocalPosition({5, 0, 0});
    parent.transform().setLocalEulerAngles({0, 180, 0});
    o.transform().setPosition({5, 0, 3});
    // The target lies 3 along world +z from the parent, which faces the other way, so locally it
    // is at z = -3.
    expectVec(o.transform().localPosition(), {0, 0, -3});

    // Detaching keeps the world placement: the parent's 180 degree yaw moves into the object's own
    // rotation, and the object joins the roots at the end.
    o.transform().setParent(nullptr);
    expectVec(o.transform().position(), {5, 0, 3});
    expectVec(o.transform().eulerAngles(), {0, 180, 0});
    EXPECT_EQ(o.parent(), nullptr);
    EXPECT_EQ(scene.roots().back(), &o);
}

TEST(Transform, LookAtPointsForwardAtTarget) {
    Scene scene;
    Transform& t = scene.createObject("o").transform();
    t.setPosition({1, 0, 1});
    t.lookAt({1, 0, 11});
    expectVec(t.forward(), {0, 0, 1});
    // The target now lies 10 along +x at the same height, so the turn is a pure yaw and up stays
    // vertical.
    t.lookAt({11, 0, 1});
    expectVec(t.forward(), {1, 0, 0});
    expectVec(t.up(), {0, 1, 0});
}

TEST(Transform, VersionMovesWithAncestors) {
    Scene scene;
    SceneObject& parent = scene.createObject("parent");
    SceneObject& child = scene.createObject("child", &parent);
    const auto before = child.transform().version();
    parent.transform().setLocalPosition({1, 2, 3});
    // Only the parent was written, yet the child's world placement changed; its version must rise
    // so that a reader comparing versions can notice.
    EXPECT_GT(child.transform().version(), before);
}

TEST(Transform, RefusesToBecomeItsOwnAncestor) {
    Scene scene;
    SceneObject& a = scene.createObject("a");
    SceneObject& b = scene.createObject("b", &a);
    // b is already under a, so this would close a loop; the call must leave both parents as they
    // were.
    a.transform().setParent(&b.transform());
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

}  // namespace
}  // namespace tb
