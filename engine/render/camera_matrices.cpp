/*
 * Builds a camera's view and projection matrices, and an orthographic light matrix that covers the
 * near part of that camera's view. Both functions depend only on their arguments. shadowView()
 * takes its axes from cameraMatrices() and repeats the same limits on field of view, aspect and
 * near plane, so a change to one set must be made to the other.
 */
#include "engine/render/camera_matrices.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tb {

CameraMatrices cameraMatrices(const CameraView& camera, float aspect) {
    CameraMatrices m;
    const Quat rotation = glm::normalize(camera.rotation);
    m.position = camera.position;
    m.right = rotation * Vec3(1, 0, 0);
    m.up = rotation * Vec3(0, 1, 0);
    m.forward = rotation * Vec3(0, 0, 1);

    const Mat4 cameraToWorld =
        glm::translate(Mat4(1.0f), camera.position) * glm::mat4_cast(rotation);
    const Mat4 mirrorZ = glm::scale(Mat4(1.0f), Vec3(1, 1, -1));
    // The inverse gives camera space with forward on +Z; the mirror then puts a point 5 units
    // ahead at z = -5.
    m.view = mirrorZ * glm::inverse(cameraToWorld);

    const float nearPlane = std::max(camera.nearPlane, 1e-4f);
    // Far must stay beyond near or the projection divides by zero: near 0.3 with far 0 gives
    // 0.3003.
    const float farPlane = std::max(camera.farPlane, nearPlane * 1.001f);
    const float fov = std::clamp(camera.verticalFovDegrees, 1.0f, 179.0f) * kDegToRad;
    m.projection = glm::perspective(fov, std::max(aspect, 1e-4f), nearPlane, farPlane);
    m.viewProjection = m.projection * m.view;
    return m;
}

ShadowView shadowView(const DirectionalLight& light, const CameraView& camera, float aspect,
                      int mapSize) {
    ShadowView s;
    const float lengthSq = glm::dot(light.direction, light.direction);
    // The returned view keeps enabled false. The length test also guards the division below
    // against a zero direction.
    if (!light.shadows || light.shadowDistance <= 0.0f || lengthSq < 1e-12f || mapSize <= 0) {
        return s;
    }
    const Vec3 dir = light.direction / std::sqrt(lengthSq);

    // Bounding sphere of the view slice [near, shadow distance]: its size does not change as
    // the camera turns, which keeps the texel grid steady.
    const CameraMatrices cam = cameraMatrices(camera, aspect);
    const float fov = std::clamp(camera.verticalFovDegrees, 1.0f, 179.0f) * kDegToRad;
    const float tanY = std::tan(fov * 0.5f);
    const float tanX = tanY * std::max(aspect, 1e-4f);
    const float nearD = std::max(camera.nearPlane, 1e-4f);
    const float farD = std::min(light.shadowDistance, std::max(camera.farPlane, nearD));
    Vec3 centre = camera.position + cam.forward * ((nearD + farD) * 0.5f);
    float radius = 0.0f;
    for (float d : {nearD, farD}) {
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                const Vec3 corner = camera.position + cam.forward * d +
                                    cam.right * (sx * tanX * d) + cam.up * (sy * tanY * d);
                radius = std::max(radius, glm::length(corner - centre));
            }
        }
    }
    // Rounding up hides the tiny float differences between camera angles, which would otherwise
    // change the texel size.
    radius = std::ceil(radius);

    // A light shining almost straight up or down is nearly parallel to Y, and lookAt cannot build
    // axes from parallel vectors.
    const Vec3 upHint = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 lightRotation = glm::lookAt(Vec3(0.0f), dir, upHint);
    Vec3 c = Vec3(lightRotation * Vec4(centre, 1.0f));
    s.texelWorldSize = 2.0f * radius / static_cast<float>(mapSize);
    // With radius 32 and a 1024 map a texel is 0.0625 wide, so x = 10.1 snaps to 10.0625.
    c.x = std::floor(c.x / s.texelWorldSize) * s.texelWorldSize;
    c.y = std::floor(c.y / s.texelWorldSize) * s.texelWorldSize;

    // Casters up to this far towards the light still throw shadows into the sphere.
    const float casterReach = std::max(radius, 100.0f);
    // Light space looks down -Z, so distances are negated z. With c.z = -40 and radius 32 the
    // range runs from -92 to 72; a negative near is fine for an orthographic projection.
    const Mat4 projection = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                       -(c.z + radius + casterReach), -(c.z - radius));
    s.viewProjection = projection * lightRotation;
    s.enabled = true;
    return s;
}

}  // namespace tb
