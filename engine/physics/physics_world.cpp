/*
 * Passes gravity, layer and step calls on to the state object it owns, and works out matrices for
 * drawing. Layer edits change the matrix first and then notify the state. frameEnd stores the
 * frame's interpolation factor, which renderMatrix reads until the next frame ends.
 */
#include "engine/physics/physics_world.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/detail/world_state.hpp"

namespace tb {

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<detail::WorldState>()) {}

PhysicsWorld::~PhysicsWorld() = default;

detail::WorldState* PhysicsWorld::stateOf(const Scene& scene) {
    PhysicsWorld* w = scene.system<PhysicsWorld>();
    return w ? w->state_.get() : nullptr;
}

Vec3 PhysicsWorld::gravity() const {
    return state_->gravity;
}

void PhysicsWorld::setGravity(const Vec3& gravity) {
    state_->setGravity(gravity);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return state_->layers.collide(a, b);
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    state_->layers.set(a, b, collide);
    state_->layersChanged();
}

void PhysicsWorld::setLayerCollisionMasks(std::span<const LayerMask> masks) {
    state_->layers.set(masks);
    state_->layersChanged();
}

// Uses the nearest object, from this one upwards, whose body has a record; without one the plain
// transform is returned.
Mat4 PhysicsWorld::renderMatrix(const SceneObject& object) const {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        const RigidBody* body = o->getComponent<RigidBody>();
        if (!body || !body->record_) continue;
        const Mat4 bodyMatrix = body->interpolatedWorldMatrix(alpha_);
        if (o == &object) return bodyMatrix;
        // Swaps the body's transform pose for its drawn one: a child 1 to the right of an
        // unrotated body at x = 10, drawn at 9.8, appears at 10.8.
        return bodyMatrix * o->transform().worldToLocal() * object.transform().localToWorld();
    }
    return object.transform().localToWorld();
}

void PhysicsWorld::physicsStep(Scene&, float step) {
    state_->step(step);
}

void PhysicsWorld::frameEnd(Scene&, float alpha) {
    alpha_ = alpha;
}

}  // namespace tb
