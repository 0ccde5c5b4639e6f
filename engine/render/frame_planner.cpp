/*
 * Builds a frame's plan in a fixed order: clear, camera, fog and shadow view, then the mesh,
 * decal, effect and overlay planners, and last the totals. The planners read the viewport and
 * camera from the plan, so those are set first, and the totals are counted from the finished
 * batches.
 */
#include "engine/render/frame_planner.hpp"

#include <algorithm>

#include "engine/render/decal_batching.hpp"
#include "engine/render/effect_geometry.hpp"
#include "engine/render/mesh_batching.hpp"
#include "engine/render/overlay_geometry.hpp"

namespace tb {

// Clearing the vectors keeps their capacity for the next frame. The batch tables are deliberately
// left alone, and planFrame overwrites the viewport, camera, fog and shadow itself.
void FramePlan::clear() {
    instances.clear();
    shadowBatches.clear();
    opaqueBatches.clear();
    transparentBatches.clear();
    decals.clear();
    decalBatches.clear();
    effectVertices.clear();
    effectIndices.clear();
    effectBatches.clear();
    overlayVertices.clear();
    overlayIndices.clear();
    overlayBatches.clear();
    missingMeshes.clear();
    stats = {};
}

namespace {

void countBatches(const std::vector<MeshBatch>& batches, FrameStats& stats) {
    for (const MeshBatch& b : batches) {
        ++stats.drawCalls;
        stats.triangles += static_cast<std::int64_t>(b.trianglesPerInstance) * b.instanceCount;
    }
}

// Past a shortened draw distance things would vanish against the sky: the fog hides the cut,
// reaching the horizon's colour where drawing stops.
Fog drawnFog(const RenderFrame& frame, float drawnFar, float drawDistance) {
    Fog fog = frame.fog;
    if (drawDistance >= 1.0f) return fog;
    if (!fog.enabled) {
        fog = {
            .enabled = true, .color = frame.sky.horizon, .start = drawnFar * 0.5f, .end = drawnFar};
        return fog;
    }
    // Fog is only ever pulled closer. With drawing cut at 100, fog from 80 to 300 becomes 60 to
    // 100.
    fog.end = std::min(fog.end, drawnFar);
    fog.start = std::min(fog.start, fog.end * 0.6f);
    return fog;
}

}  // namespace

void planFrame(const RenderFrame& frame, const MeshInfoTable& meshes, const FontAtlas* fonts,
               const PlanSettings& settings, FramePlan& plan) {
    plan.clear();
    plan.viewport = settings.viewport;
    // A viewport of zero height gets aspect 1 instead of a division by zero.
    const float aspect = settings.viewport.height > 0
                             ? static_cast<float>(settings.viewport.width) /
                                   static_cast<float>(settings.viewport.height)
                             : 1.0f;
    CameraView drawn = frame.camera;
    const float drawDistance = std::clamp(settings.drawDistance, 0.05f, 1.0f);
    // Keeps the far plane beyond the near one however short the drawn distance becomes.
    drawn.farPlane = std::max(drawn.nearPlane * 1.001f, drawn.farPlane * drawDistance);
    plan.camera = cameraMatrices(drawn, aspect);
    plan.fog = drawnFog(frame, drawn.farPlane, drawDistance);
    // Takes the frame's own camera rather than the shortened one, so the draw distance setting
    // does not change the shadow view.
    plan.shadow = shadowView(frame.light, frame.camera, aspect, settings.shadowMapSize);

    plan.stats.meshDraws = static_cast<int>(frame.meshes.size());
    planMeshBatches(frame, meshes, plan);
    planDecals(frame, plan);
    planEffects(frame, plan, settings.minLinePixels);
    planOverlay(frame, fonts, plan);

    FrameStats& s = plan.stats;
    countBatches(plan.shadowBatches, s);
    countBatches(plan.opaqueBatches, s);
    // Counted for every frame, as one draw of a single triangle.
    ++s.drawCalls;  // sky
    s.triangles += 1;
    for (const DecalBatch& b : plan.decalBatches) {
        ++s.drawCalls;
        // A decal is drawn as a box: six faces of two triangles.
        s.triangles += 12 * static_cast<std::int64_t>(b.instanceCount);
    }
    countBatches(plan.transparentBatches, s);
    for (const EffectBatch& b : plan.effectBatches) {
        ++s.drawCalls;
        s.triangles += b.indexCount / 3;
    }
    for (const OverlayBatch& b : plan.overlayBatches) {
        ++s.drawCalls;
        s.triangles += b.indexCount / 3;
    }
}

}  // namespace tb
