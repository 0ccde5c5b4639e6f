#pragma once
// A perspective camera on a scene object: it looks along the object's forward axis. Of the
// active cameras the one with the highest depth draws the frame (the first of equals).
#include "engine/core/reflection.hpp"
#include "engine/render/render_system.hpp"

namespace tb {

class Camera : public ComponentOf<Camera>, public RenderContributor {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    // Written by code: a shake or kick of the drawn view only, in the camera's own axes. The
    // camera's object stays where it is, so nothing that reads its transform sees it.
    Vec3 shakeOffset{0.0f};
    Vec3 shakeDegrees{0.0f};

    static void describe(ClassBuilder<Camera>& b);

    CameraView view() const;
    void contribute(RenderSystem& system) override;
};

}  // namespace tb
