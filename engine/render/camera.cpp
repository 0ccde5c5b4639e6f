/*
 * Combines the object's transform, the shake and the lens fields into a CameraView, then offers it
 * to the render system with its depth.
 */
#include "engine/render/camera.hpp"

namespace tb {

void Camera::describe(ClassBuilder<Camera>& b) {
    b.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth);
}

CameraView Camera::view() const {
    CameraView v;
    v.rotation = transform().rotation();
    v.position = transform().position() + v.rotation * shakeOffset;
    // Multiplying on the right turns about the camera's own axes. It comes after the offset, which
    // therefore follows the unshaken axes.
    v.rotation = v.rotation * Quat(glm::radians(shakeDegrees));
    v.verticalFovDegrees = fieldOfView;
    v.nearPlane = nearClipPlane;
    v.farPlane = farClipPlane;
    return v;
}

void Camera::contribute(RenderSystem& system) {
    system.offerCamera(view(), depth);
}

}  // namespace tb
