// Ribbons and billboards are built on the CPU; they must face the camera and keep their size.
#include <gtest/gtest.h>

#include "engine/render/effect_geometry.hpp"

namespace tb {
namespace {

// Checks the vertices, indices and batches that planEffects builds on the CPU for ribbons and
// billboards, with no renderer involved. planFor puts the camera matrices for a square view into
// the plan first, then has planEffects add the geometry to that same plan. The tests read the
// result back by layout: two vertices for each ribbon point that is kept, four for each billboard
// quad. One test fills its plan by hand, because it also needs a viewport and a narrowest width in
// pixels.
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
    // Three points give two vertices each, so 6. The two segments between them take two triangles
    // of three indices each, so 12.
    ASSERT_EQ(plan.effectVertices.size(), 6u);
    ASSERT_EQ(plan.effectIndices.size(), 12u);
    // Vertices 2k and 2k + 1 are the two edges of the ribbon at point k, so their midpoint lies on
    // the line itself.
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
    // Four points but only two places. A segment of no length has no direction, and normalising it
    // would give NaN.
    frame.lines.push_back({{{0, 0, 5}, {0, 0, 5}, {1, 0, 5}, {1, 0, 5}}, 0.2f, {}});
    const FramePlan plan = planFor(frame);
    ASSERT_EQ(plan.effectVertices.size(), 4u);
    for (const EffectVertex& v : plan.effectVertices) {
        EXPECT_FALSE(std::isnan(v.position.x) || std::isnan(v.position.y) ||
                     std::isnan(v.position.z));
    }
}

TEST(LineRibbon, PointsMayCarryTheirOwnWidthAndColour) {
    RenderFrame frame;
    LineStrip trail;
    // Widths and colours run parallel to the points. The repeated point carries the same values
    // both times, so the test does not settle which of the two is kept.
    trail.points = {{0, 0, 5}, {1, 0, 5}, {1, 0, 5}, {2, 0, 5}};
    trail.widths = {0.2f, 0.4f, 0.4f, 0.0f};
    trail.colors = {{1, 1, 1, 1}, {1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}, {1, 1, 1, 0}};
    frame.lines.push_back(trail);
    const FramePlan plan = planFor(frame);
    ASSERT_EQ(plan.effectVertices.size(), 6u) << "the repeated point is dropped with its values";
    const float widths[] = {0.2f, 0.4f, 0.0f};
    const float alphas[] = {1.0f, 0.5f, 0.0f};
    // At the last point the width is 0, so both edges meet there and the ribbon tapers to a tip.
    for (std::size_t k = 0; k < 3; ++k) {
        const EffectVertex& a = plan.effectVertices[2 * k];
        const EffectVertex& b = plan.effectVertices[2 * k + 1];
        EXPECT_NEAR(glm::length(a.position - b.position), widths[k], 1e-4f) << k;
        EXPECT_FLOAT_EQ(a.color.a, alphas[k]) << k;
    }

    frame.lines[0].widths = {0, 0, 0, 0};
    EXPECT_TRUE(planFor(frame).effectVertices.empty()) << "no width anywhere draws nothing";
}

TEST(LineRibbon, AThinDistantRibbonIsHeldToTheNarrowestWidthAndFadedForIt) {
    RenderFrame frame;
    // Half the 480 pixel height is 240 and the tangent of half of 90 degrees is 1, which gives the
    // 240 / d.
    frame.camera.verticalFovDegrees = 90.0f;  // a world unit at depth d spans 240 / d pixels
    frame.lines.push_back({{{-1, 0, 100}, {1, 0, 100}}, 0.1f, {1, 1, 1, 1}});  // 0.24 pixels
    frame.lines.push_back({{{-1, 0, 4}, {1, 0, 4}}, 0.1f, {1, 1, 1, 1}});      // 6 pixels
    FramePlan plan;
    plan.viewport = {640, 480};
    plan.camera = cameraMatrices(frame.camera, 640.0f / 480.0f);
    planEffects(frame, plan, 1.5f);
    // Two ribbons of two points each give 8 vertices. The far ribbon owns 0 to 3 and the near one
    // 4 to 7.
    ASSERT_EQ(plan.effectVertices.size(), 8u);
    const auto width = [&](std::size_t v) {
        return glm::length(plan.effectVertices[v].position - plan.effectVertices[v + 1].position);
    };
    // The far ribbon grows from 0.1 to 1.5 * 100 / 240 = 0.625 units, so its alpha falls to 0.1 /
    // 0.625 = 0.16.
    EXPECT_NEAR(width(0), 1.5f * 100.0f / 240.0f, 1e-3f) << "widened to a pixel and a half";
    EXPECT_NEAR(plan.effectVertices[0].color.a, 0.1f / (1.5f * 100.0f / 240.0f), 1e-3f)
        << "as much fainter as it was widened";
    EXPECT_NEAR(width(4), 0.1f, 1e-4f) << "a ribbon wide enough keeps its width";
    EXPECT_FLOAT_EQ(plan.effectVertices[4].color.a, 1.0f);
}

TEST(Billboards, TurnToTheCameraAndGroupByTexture) {
    RenderFrame frame;
    // The camera is turned so that quads lying flat in the world's XY plane would fail the checks
    // below.
    frame.camera.rotation = glm::angleAxis(30.0f * kDegToRad, Vec3(0, 1, 0));
    frame.particles = {{{0, 0, 10}, 2.0f, 0, {}, TextureHandle{7}},
                       {{0, 0, 20}, 2.0f, 0, {}, {}},
                       {{0, 0, 30}, 2.0f, 0, {}, TextureHandle{7}}};
    frame.flashes = {{{1, 1, 10}, 1.0f, {}}};
    const FramePlan plan = planFor(frame);
    ASSERT_EQ(plan.effectBatches.size(), 3u);
    EXPECT_EQ(plan.effectBatches[0].texture.handle.id, 7u);
    // Two quads of six indices: the sprites at z 10 and z 30 share a batch although the untextured
    // one stands between them.
    EXPECT_EQ(plan.effectBatches[0].indexCount, 12);
    EXPECT_EQ(plan.effectBatches[1].texture.builtin, BuiltinTexture::SoftSpot);
    EXPECT_TRUE(plan.effectBatches[2].additive);
    // The far sprite of a batch comes first, and every quad lies in the camera's plane.
    EXPECT_NEAR(plan.effectVertices[0].position.z, 30.0f, 2.0f);
    const Vec3 forward = plan.camera.forward;
    // Corners a, b and d span the quad. If both edges from a are square to the view direction, the
    // quad is parallel to the image plane.
    for (std::size_t q = 0; q < plan.effectVertices.size(); q += 4) {
        const Vec3 a = plan.effectVertices[q].position, b = plan.effectVertices[q + 1].position,
                   d = plan.effectVertices[q + 3].position;
        EXPECT_NEAR(glm::dot(b - a, forward), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(d - a, forward), 0.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace tb
