#pragma once
// The 2D overlay as quads in window pixels; neighbouring items that share a texture and a clip
// go into one draw.
#include "engine/render/font_atlas.hpp"
#include "engine/render/frame_plan.hpp"

namespace tb {

// `fonts` may be null when the frame has no text.
void planOverlay(const RenderFrame& frame, const FontAtlas* fonts, FramePlan& plan);

}  // namespace tb
