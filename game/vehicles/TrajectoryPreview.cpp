/*
 * Samples the arc, casts a ray along the straight piece between neighbouring samples, and passes
 * the points to the line and the hit to the marker. traceArc changes nothing in the scene;
 * runTrajectoryPreview finds the physics world and does the writing.
 */
#include "game/vehicles/TrajectoryPreview.hpp"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/line_renderer.hpp"

namespace game {

namespace {
// Shorter steps cast a ray with no direction, which finds nothing.
constexpr float kShortestStep = 0.00001f;
// The marker lies flat on what was hit, a slope included, and keeps the vehicle's heading.
tb::Quat lyingOn(const tb::Vec3& normal, const tb::Vec3& heading) {
    const float normalLength = glm::length(normal);
    const tb::Vec3 up = normalLength > kShortestStep ? normal / normalLength : tb::Vec3(0, 1, 0);
    // Takes out the part of the heading that runs along the normal. On level ground a heading of
    // (0, -0.6, 0.8) becomes (0, 0, 0.8), then (0, 0, 1) once normalised.
    tb::Vec3 forward = heading - up * glm::dot(heading, up);
    // A heading almost parallel to the normal leaves nothing to normalise. World up laid onto the
    // surface replaces it, or the z axis when the surface is near level and world up would vanish
    // too.
    if (glm::length(forward) < 0.001f)
        forward = std::abs(up.y) < 0.9f ? tb::Vec3(0, 1, 0) - up * up.y : tb::Vec3(0, 0, 1);
    forward = glm::normalize(forward);
    // The columns are the marker's x, y and z axes; y cross z gives x, which keeps the rotation
    // right-handed.
    return glm::quat_cast(glm::mat3(glm::cross(up, forward), up, forward));
}

}  // namespace

Arc traceArc(tb::PhysicsWorld& physics, const tb::Vec3& muzzle, const tb::Vec3& forward,
             const ArcSettings& settings) {
    Arc arc;
    arc.points.push_back(muzzle);
    if (settings.timeStep <= 0.0f) return arc;

    const tb::Vec3 velocity = forward * settings.launchSpeed;
    tb::Vec3 previous = muzzle;
    for (float t = settings.timeStep; t < settings.totalTime; t += settings.timeStep) {
        const tb::Vec3 gravity = physics.gravity();
        // Computed from the launch, not from the previous point, so position errors do not build
        // up. At speed 20 along z with gravity -10, t = 0.1 gives an offset of (0, -0.05, 2).
        const tb::Vec3 point = muzzle + velocity * t + 0.5f * gravity * (t * t);
        const tb::Vec3 step = point - previous;
        const float length = glm::length(step);
        const tb::Vec3 direction = length > kShortestStep ? step / length : tb::Vec3(0.0f);
        if (auto hit = physics.raycast(previous, direction, length, settings.targets)) {
            arc.points.push_back(hit->point);
            arc.hit = hit->point;
            arc.hitNormal = hit->normal;
            return arc;
        }
        arc.points.push_back(point);
        previous = point;
    }
    return arc;
}

void runTrajectoryPreview(const tb::Ref<tb::SceneObject>& muzzle, const ArcSettings& settings,
                          const tb::Ref<tb::SceneObject>& marker,
                          const tb::Ref<tb::LineRenderer>& line) {
    if (!muzzle) return;
    tb::PhysicsWorld* physics = muzzle->scene().system<tb::PhysicsWorld>();
    if (!physics) return;
    const tb::Transform& from = muzzle->transform();
    Arc arc = traceArc(*physics, from.position(), from.forward(), settings);
    if (arc.hit && marker) {
        marker->transform().setPosition(*arc.hit);
        marker->transform().setRotation(lyingOn(arc.hitNormal, from.forward()));
        marker->setActive(true);
    }
    if (line) line->setPositions(std::move(arc.points));
}

}  // namespace game
