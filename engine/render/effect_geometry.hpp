#pragma once
// Camera-facing geometry built on the CPU each frame: line strips as ribbons (no wide GL lines
// on phones or in browsers), particles and flashes as billboards.
#include "engine/render/frame_plan.hpp"

namespace tb {

// Appends the effect vertices, indices and batches of `frame` to `plan` (camera already set).
void planEffects(const RenderFrame& frame, FramePlan& plan);

}  // namespace tb
