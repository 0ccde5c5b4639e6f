#pragma once
// Camera-facing geometry built on the CPU each frame: line strips as ribbons (no wide GL lines
// on phones or in browsers), particles and flashes as billboards.
#include "engine/render/frame_plan.hpp"

namespace tb {

// Appends the effect vertices, indices and batches of `frame` to `plan` (camera and viewport
// already set). Above 0, a ribbon is drawn at least `minLinePixels` of the viewport wide, fainter
// by as much as it was widened, so a distant thin line shows as a steady faint one instead of
// breaking into dashes.
void planEffects(const RenderFrame& frame, FramePlan& plan, float minLinePixels = 0.0f);

}  // namespace tb
