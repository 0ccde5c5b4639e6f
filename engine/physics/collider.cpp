/*
 * Passes a collider's changes on to the world of its scene: enabling adds it, disabling removes
 * it, and setters store their value before reporting, so the world is handed a collider already up
 * to date. While there is no record, setters only store.
 */
#include "engine/physics/collider.hpp"

#include "engine/physics/detail/world_state.hpp"
#include "engine/physics/physics_world.hpp"

namespace tb {

void Collider::setTrigger(bool trigger) {
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setFriction(float friction) {
    friction_ = friction;
    shapeChanged();
}

void Collider::setBounciness(float bounciness) {
    bounciness_ = bounciness;
    shapeChanged();
}

void Collider::setCenter(const Vec3& center) {
    center_ = center;
    shapeChanged();
}

RigidBody* Collider::attachedRigidBody() const {
    if (!record_) return nullptr;
    PhysicsWorld::stateOf(scene())->flush();  // bodies that joined since place their colliders
    // The link is tested again because the flush ran since the first test.
    return record_ && record_->body ? record_->body->body : nullptr;
}

void Collider::shapeChanged() {
    if (record_) PhysicsWorld::stateOf(scene())->colliderChanged(*this);
}

void Collider::OnEnable() {
    if (detail::WorldState* w = PhysicsWorld::stateOf(scene())) w->addCollider(*this);
}

void Collider::OnDisable() {
    if (detail::WorldState* w = PhysicsWorld::stateOf(scene())) w->removeCollider(*this);
}

}  // namespace tb
