#pragma once
// The one place where the engine's left-handed world meets OpenGL's right-handed clip space:
// the view matrix mirrors Z, so in eye space the camera looks down -Z as GL expects. Screen x
// and y are unchanged by the mirror, so winding seen on screen is the same as in the world.
#include "engine/core/math.hpp"
#include "engine/render/render_frame.hpp"

namespace tb {

struct CameraMatrices {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 viewProjection{1.0f};
    Vec3 position{0.0f};
    Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};  // world axes of the camera
};

CameraMatrices cameraMatrices(const CameraView& camera, float aspect);

// Light-space transform of the shadow map: fits the part of the camera's view nearer than the
// shadow distance, snapped to whole texels so shadows do not crawl as the camera moves.
struct ShadowView {
    bool enabled = false;
    Mat4 viewProjection{1.0f};  // world to light clip space
    float texelWorldSize = 0.0f;
};

ShadowView shadowView(const DirectionalLight& light, const CameraView& camera, float aspect,
                      int mapSize);

}  // namespace tb
