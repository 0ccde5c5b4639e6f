// The engine's world is left-handed; only the view matrix turns it into GL's clip space. These
// cases pin that down: what is right, up and ahead of the camera must land right, up and in
// front on screen, whichever way the camera turns.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera_matrices.hpp"

namespace tb {
namespace {

Vec3 toNdc(const CameraMatrices& m, const Vec3& world) {
    const Vec4 clip = m.viewProjection * Vec4(world, 1.0f);
    return Vec3(clip) / clip.w;
}

struct Turn {
    const char* name;
    Quat rotation;
};

class CameraHandedness : public ::testing::TestWithParam<Turn> {};

TEST_P(CameraHandedness, RightUpAndAheadLandWhereTheyShould) {
    CameraView camera;
    camera.position = {3, 2, -5};
    camera.rotation = GetParam().rotation;
    const CameraMatrices m = cameraMatrices(camera, 16.0f / 9.0f);
    const Vec3 ahead = camera.position + m.forward * 10.0f;

    const Vec3 centre = toNdc(m, ahead);
    EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
    EXPECT_GT(centre.z, -1.0f);
    EXPECT_LT(centre.z, 1.0f);
    EXPECT_GT(toNdc(m, ahead + m.right).x, 0.05f);
    EXPECT_GT(toNdc(m, ahead + m.up).y, 0.05f);
    EXPECT_GT(toNdc(m, camera.position + m.forward * 50.0f).z, centre.z) << "further is deeper";
    const Vec4 behind = m.viewProjection * Vec4(camera.position - m.forward * 10.0f, 1.0f);
    EXPECT_LT(behind.w, 0.0f) << "behind the camera is clipped";
}

INSTANTIATE_TEST_SUITE_P(
    Turns, CameraHandedness,
    ::testing::Values(Turn{"Unturned", glm::identity<Quat>()},
                      Turn{"TurnedRight", glm::angleAxis(70.0f * kDegToRad, Vec3(0, 1, 0))},
                      Turn{"LookingDown", glm::angleAxis(60.0f * kDegToRad, Vec3(1, 0, 0))},
                      Turn{"Banked", glm::angleAxis(30.0f * kDegToRad, Vec3(0, 0, 1))},
                      Turn{"Mixed", glm::angleAxis(200.0f * kDegToRad, Vec3(0, 1, 0)) *
                                        glm::angleAxis(25.0f * kDegToRad, Vec3(1, 0, 0))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraMatrices, WorldAxesAreTheEnginesOwn) {
    const CameraMatrices m = cameraMatrices(CameraView{}, 1.0f);
    // Unturned, the camera looks along +Z with +X on the right of the screen.
    EXPECT_GT(toNdc(m, {1, 0, 10}).x, 0.0f);
    EXPECT_GT(toNdc(m, {0, 1, 10}).y, 0.0f);
    // A positive turn about Y looks to the right: +X comes to the centre.
    CameraView turned;
    turned.rotation = glm::angleAxis(90.0f * kDegToRad, Vec3(0, 1, 0));
    const CameraMatrices t = cameraMatrices(turned, 1.0f);
    EXPECT_NEAR(toNdc(t, {10, 0, 0}).x, 0.0f, 1e-4f);
}

TEST(CameraMatrices, FieldOfViewIsVertical) {
    CameraView camera;
    camera.verticalFovDegrees = 90.0f;
    const CameraMatrices m = cameraMatrices(camera, 2.0f);
    EXPECT_NEAR(toNdc(m, {0, 10, 10}).y, 1.0f, 1e-4f) << "45 degrees up is the top edge";
    EXPECT_NEAR(toNdc(m, {20, 0, 10}).x, 1.0f, 1e-4f) << "twice as wide at aspect 2";
}

TEST(ShadowView, CoversTheGroundInViewAndSnapsToTexels) {
    DirectionalLight light;
    light.direction = {0.3f, -1.0f, 0.4f};
    light.shadowDistance = 50.0f;
    CameraView camera;
    camera.position = {0, 10, 0};
    camera.rotation = glm::angleAxis(30.0f * kDegToRad, Vec3(1, 0, 0));
    const ShadowView s = shadowView(light, camera, 1.5f, 1024);
    ASSERT_TRUE(s.enabled);
    for (const Vec3& p : {Vec3(0, 0, 20), Vec3(-10, 0, 30), Vec3(5, 0, 8)}) {
        const Vec4 c = s.viewProjection * Vec4(p, 1.0f);
        EXPECT_LE(std::abs(c.x), 1.0f) << p.x << " " << p.z;
        EXPECT_LE(std::abs(c.y), 1.0f);
        EXPECT_LE(std::abs(c.z), 1.0f);
    }
    // Moving the camera less than a texel leaves the map where it was.
    camera.position.x += s.texelWorldSize * 0.1f;
    const ShadowView moved = shadowView(light, camera, 1.5f, 1024);
    const Vec4 a = s.viewProjection * Vec4(1, 0, 1, 1), b = moved.viewProjection * Vec4(1, 0, 1, 1);
    EXPECT_FLOAT_EQ(a.x, b.x);

    light.shadows = false;
    EXPECT_FALSE(shadowView(light, camera, 1.5f, 1024).enabled);
    light.shadows = true;
    light.direction = Vec3(0.0f);
    EXPECT_FALSE(shadowView(light, camera, 1.5f, 1024).enabled) << "no direction, no shadow";
    light.direction = {0, -1, 0};
    EXPECT_TRUE(shadowView(light, camera, 1.5f, 1024).enabled)
        << "straight down needs another up hint";
}

}  // namespace
}  // namespace tb
