/*
 * Keeps copies of the last frame and plan for inspection and returns the plan's own statistics.
 */
#include "engine/render/null_renderer.hpp"

namespace tb {

FrameStats NullRenderer::draw(const RenderFrame& frame, const FramePlan& plan) {
    ++frames_;
    lastFrame_ = frame;
    lastPlan_ = plan;
    return plan.stats;
}

int NullRenderer::drawnInstances(MeshHandle mesh) const {
    int count = 0;
    // Shadow batches are left out, so a mesh that only casts a shadow counts zero.
    for (const auto* batches : {&lastPlan_.opaqueBatches, &lastPlan_.transparentBatches}) {
        for (const MeshBatch& b : *batches) {
            if (b.mesh == mesh) count += b.instanceCount;
        }
    }
    return count;
}

}  // namespace tb
