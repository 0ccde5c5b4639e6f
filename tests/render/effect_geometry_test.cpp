// Ribbons and billboards are built on the CPU; they must face the camera and keep their size.
#include <gtest/gtest.h>

#include "engine/render/effect_geometry.hpp"

namespace tb {
namespace {

FramePlan planFor(const RenderFrame& frame) {
    FramePlan plan;
    plan.camera = cameraMatrices(frame.camera, 1.0f);
    planEffects(frame, plan);
    return plan;
}

TEST(LineRibbon, IsAsWideAsAskedAndFacesTheCamera) {
    RenderFrame frame;
    frame.camera.position = {0, 5, -10};
    frame.lines.push_back({{{-4, 0, 0}, {0, 2, 0}, {4, 0, 0}}, 0.5f, {1, 0, 0, 1}});
    const FramePlan plan = planFor(frame);
    ASSERT_EQ(plan.effectVertices.size(), 6u);
    ASSERT_EQ(plan.effectIndices.size(), 12u);
    for (std::size_t i = 0; i < plan.effectVertices.size(); i += 2) {
        const Vec3 a = plan.effectVertices[i].position, b = plan.effectVertices[i + 1].position;
        const Vec3 mid = (a + b) * 0.5f;
        EXPECT_NEAR(glm::length(a - b), 0.5f, 1e-4f);
        EXPECT_NEAR(glm::dot(glm::normalize(b - a), glm::normalize(frame.camera.position - mid)),
                    0.0f, 1e-4f)
            << "across the ribbon is square to the view ray";
    }
    EXPECT_EQ(plan.effectVertices[0].color, Vec4(1, 0, 0, 1));
}

TEST(LineRibbon, RepeatedPointsDoNotBreakIt) {
    RenderFrame frame;
    frame.lines.push_back({{{0, 0, 5}, {0, 0, 5}, {1, 0, 5}, {1, 0, 5}}, 0.2f, {}});
    const FramePlan plan = planFor(frame);
    ASSERT_EQ(plan.effectVertices.size(), 4u);
    for (const EffectVertex& v : plan.effectVertices) {
        EXPECT_FALSE(std::isnan(v.position.x) || std::isnan(v.position.y) ||
                     std::isnan(v.position.z));
    }
}

TEST(Billboards, TurnToTheCameraAndGroupByTexture) {
    RenderFrame frame;
    frame.camera.rotation = glm::angleAxis(30.0f * kDegToRad, Vec3(0, 1, 0));
    frame.particles = {{{0, 0, 10}, 2.0f, 0, {}, TextureHandle{7}},
                       {{0, 0, 20}, 2.0f, 0, {}, {}},
                       {{0, 0, 30}, 2.0f, 0, {}, TextureHandle{7}}};
    frame.flashes = {{{1, 1, 10}, 1.0f, {}}};
    const FramePlan plan = planFor(frame);
    ASSERT_EQ(plan.effectBatches.size(), 3u);
    EXPECT_EQ(plan.effectBatches[0].texture.handle.id, 7u);
    EXPECT_EQ(plan.effectBatches[0].indexCount, 12);
    EXPECT_EQ(plan.effectBatches[1].texture.builtin, BuiltinTexture::SoftSpot);
    EXPECT_TRUE(plan.effectBatches[2].additive);
    // The far sprite of a batch comes first, and every quad lies in the camera's plane.
    EXPECT_NEAR(plan.effectVertices[0].position.z, 30.0f, 2.0f);
    const Vec3 forward = plan.camera.forward;
    for (std::size_t q = 0; q < plan.effectVertices.size(); q += 4) {
        const Vec3 a = plan.effectVertices[q].position, b = plan.effectVertices[q + 1].position,
                   d = plan.effectVertices[q + 3].position;
        EXPECT_NEAR(glm::dot(b - a, forward), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(d - a, forward), 0.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace tb
