#pragma once
// Culls mesh draws against the camera (and shadow casters against the light) and groups what is
// left into instanced batches: one batch per mesh and material.
#include "engine/render/frame_plan.hpp"

namespace tb {

// Fills instances, shadow/opaque/transparent batches and missing meshes of `plan`, whose camera
// and shadow must already be set.
void planMeshBatches(const RenderFrame& frame, const MeshInfoTable& meshes, FramePlan& plan);

}  // namespace tb
