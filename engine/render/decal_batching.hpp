#pragma once
// Decal boxes in view, grouped by texture into instanced draws.
#include "engine/render/frame_plan.hpp"

namespace tb {

void planDecals(const RenderFrame& frame, FramePlan& plan);

// The decal box as a model matrix of the unit cube centred on the origin.
Mat4 decalModel(const Decal& decal);

}  // namespace tb
