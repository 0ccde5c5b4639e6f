#include "game/vehicles/TrajectoryPreview.hpp"

#include "engine/core/scene.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/line_renderer.hpp"

namespace game {

namespace {
// Shorter steps cast a ray with no direction, which finds nothing.
constexpr float kShortestStep = 0.00001f;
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
        const tb::Vec3 point = muzzle + velocity * t + 0.5f * gravity * (t * t);
        const tb::Vec3 step = point - previous;
        const float length = glm::length(step);
        const tb::Vec3 direction = length > kShortestStep ? step / length : tb::Vec3(0.0f);
        if (auto hit = physics.raycast(previous, direction, length, settings.targets)) {
            arc.points.push_back(hit->point);
            arc.hit = hit->point;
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
        marker->setActive(true);
    }
    if (line) line->setPositions(std::move(arc.points));
}

}  // namespace game
