#pragma once
// Turns a frame description into the plan a backend issues.
#include "engine/render/font_atlas.hpp"
#include "engine/render/frame_plan.hpp"

namespace tb {

struct PlanSettings {
    PixelSize viewport;
    int shadowMapSize = 2048;
    // Share of the camera's far distance that is drawn; fog closes in to match.
    float drawDistance = 1.0f;
    // Narrowest a ribbon is drawn, in viewport pixels; 0 leaves every ribbon its own width.
    float minLinePixels = 0.0f;
};

// Reuses `plan`'s storage. `fonts` is only read when the overlay has text.
void planFrame(const RenderFrame& frame, const MeshInfoTable& meshes, const FontAtlas* fonts,
               const PlanSettings& settings, FramePlan& plan);

}  // namespace tb
