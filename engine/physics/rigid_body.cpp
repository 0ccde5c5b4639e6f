/*
 * Keeps a body's settings, velocities and queued forces, and passes them to its Bullet body while
 * one exists. Changed settings are stored first and then announced to the physics world, so a body
 * outside a world simply remembers them. Velocity calls use the Bullet body directly when there is
 * one, while forces are only summed here for the step to apply. Enabling and disabling the
 * component adds it to the scene's world state and removes it again.
 */
#include "engine/physics/rigid_body.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_object.hpp"
#include "engine/physics/detail/world_state.hpp"
#include "engine/physics/physics_world.hpp"

namespace tb {
namespace {

// Null both when the body has no record and when its record holds no Bullet body yet, so callers
// need just one test.
btRigidBody* bodyOf(const detail::WorldLink<detail::BodyRecord>& link) {
    return link ? link->rb.get() : nullptr;
}

}  // namespace

void RigidBody::describe(ClassBuilder<RigidBody>& b) {
    b.field("mass", &RigidBody::mass_);
    b.field("drag", &RigidBody::drag_);
    b.field("angularDrag", &RigidBody::angularDrag_);
    b.field("useGravity", &RigidBody::useGravity_);
    b.field("isKinematic", &RigidBody::isKinematic_);
    b.field("interpolate", &RigidBody::interpolate_);
    b.enumField("collisionDetection", &RigidBody::collisionDetection_, {"Discrete", "Continuous"});
    b.field("freezePositionX", &RigidBody::freezePositionX_);
    b.field("freezePositionY", &RigidBody::freezePositionY_);
    b.field("freezePositionZ", &RigidBody::freezePositionZ_);
    b.field("freezeRotationX", &RigidBody::freezeRotationX_);
    b.field("freezeRotationY", &RigidBody::freezeRotationY_);
    b.field("freezeRotationZ", &RigidBody::freezeRotationZ_);
    b.field("autoCenterOfMass", &RigidBody::autoCenterOfMass_);
    b.field("centerOfMass", &RigidBody::centerOfMass_);
}

void RigidBody::setMass(float mass) {
    mass_ = mass;
    settingsChanged();
}

void RigidBody::setDrag(float drag) {
    drag_ = drag;
    settingsChanged();
}

void RigidBody::setAngularDrag(float drag) {
    angularDrag_ = drag;
    settingsChanged();
}

void RigidBody::setUseGravity(bool use) {
    useGravity_ = use;
    settingsChanged();
}

void RigidBody::setKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    settingsChanged();
}

Constraints RigidBody::constraints() const {
    return {freezePositionX_, freezePositionY_, freezePositionZ_,
            freezeRotationX_, freezeRotationY_, freezeRotationZ_};
}

void RigidBody::setConstraints(const Constraints& c) {
    freezePositionX_ = c.positionX;
    freezePositionY_ = c.positionY;
    freezePositionZ_ = c.positionZ;
    freezeRotationX_ = c.rotationX;
    freezeRotationY_ = c.rotationY;
    freezeRotationZ_ = c.rotationZ;
    // Frozen axes stop at once, as they would under the constraint.
    if (btRigidBody* rb = bodyOf(record_)) {
        // Bullet multiplies two vectors component by component, so a factor of 0 clears a frozen
        // axis and 1 keeps it: (3, 4, 5) with Y frozen becomes (3, 0, 5).
        const btVector3 keepLinear(c.positionX ? 0 : 1, c.positionY ? 0 : 1, c.positionZ ? 0 : 1);
        const btVector3 keepAngular(c.rotationX ? 0 : 1, c.rotationY ? 0 : 1, c.rotationZ ? 0 : 1);
        rb->setLinearVelocity(rb->getLinearVelocity() * keepLinear);
        rb->setAngularVelocity(rb->getAngularVelocity() * keepAngular);
    }
    settingsChanged();
}

void RigidBody::setCollisionDetection(CollisionDetection mode) {
    collisionDetection_ = mode;
    settingsChanged();
}

Vec3 RigidBody::centerOfMass() const {
    // While a rebuild is pending the recorded centre may be out of date, so the authored value is
    // used, or the object's origin when the centre is automatic.
    if (record_ && record_->rb && !record_->rebuild) return record_->com;
    return autoCenterOfMass_ ? Vec3(0.0f) : centerOfMass_;
}

Vec3 RigidBody::worldCenterOfMass() const {
    return transform().position() + transform().rotation() * centerOfMass();
}

Vec3 RigidBody::velocity() const {
    if (const btRigidBody* rb = bodyOf(record_)) return detail::toVec3(rb->getLinearVelocity());
    return velocity_;
}

void RigidBody::setVelocity(const Vec3& v) {
    // The copy is stored in every case, but a live body takes the value only if it is not
    // kinematic. Bullet does not move a sleeping body, so it must be woken for the new velocity to
    // show.
    velocity_ = v;
    if (btRigidBody* rb = bodyOf(record_); rb && !isKinematic_) {
        rb->setLinearVelocity(detail::toBt(v));
        rb->activate(true);
    }
}

Vec3 RigidBody::angularVelocity() const {
    if (const btRigidBody* rb = bodyOf(record_)) return detail::toVec3(rb->getAngularVelocity());
    return angularVelocity_;
}

void RigidBody::setAngularVelocity(const Vec3& w) {
    angularVelocity_ = w;
    if (btRigidBody* rb = bodyOf(record_); rb && !isKinematic_) {
        rb->setAngularVelocity(detail::toBt(w));
        rb->activate(true);
    }
}

void RigidBody::queueForce(const Vec3& force, ForceMode mode) {
    // A mass of zero or less counts as 1 here. The mass is read when the force is queued: an
    // acceleration of 3 on a mass of 2 is stored as a force of 6, and changing the mass before the
    // step does not alter that 6.
    const float m = mass_ > 0 ? mass_ : 1.0f;
    switch (mode) {
        case ForceMode::Force:
            pending_.force += force;
            break;
        case ForceMode::Acceleration:
            pending_.force += force * m;
            break;
        case ForceMode::Impulse:
            pending_.impulse += force;
            break;
        case ForceMode::VelocityChange:
            pending_.impulse += force * m;
            break;
    }
    pending_.any = true;
}

// Unlike linear forces, the four modes keep separate sums: turning depends on the body's inertia,
// which differs by axis, so no single mass factor could merge them.
void RigidBody::queueTorque(const Vec3& torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pending_.torque += torque;
            break;
        case ForceMode::Acceleration:
            pending_.angularAccel += torque;
            break;
        case ForceMode::Impulse:
            pending_.torqueImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            pending_.angularVelocityChange += torque;
            break;
    }
    pending_.any = true;
}

void RigidBody::addForce(const Vec3& force, ForceMode mode) {
    queueForce(force, mode);
}

void RigidBody::addRelativeForce(const Vec3& force, ForceMode mode) {
    queueForce(transform().rotation() * force, mode);
}

void RigidBody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    queueForce(force, mode);
    // The lever arm runs from the centre of mass to the point. A force of (0, 0, 10) applied 2
    // along x from the centre gives a torque of (0, -20, 0); a force through the centre gives
    // none.
    queueTorque(glm::cross(worldPoint - worldCenterOfMass(), force), mode);
}

void RigidBody::addTorque(const Vec3& torque, ForceMode mode) {
    queueTorque(torque, mode);
}

void RigidBody::addRelativeTorque(const Vec3& torque, ForceMode mode) {
    queueTorque(transform().rotation() * torque, mode);
}

void RigidBody::settingsChanged() {
    // A record implies that the scene has a physics world, so the returned state is used without a
    // null test.
    if (record_) PhysicsWorld::stateOf(scene())->bodyChanged(*this);
}

// The flag lets the world tell a requested move from a plain transform write. Without a record
// there is nothing to flag, and the move functions change just the transform.
void RigidBody::markMoved() {
    if (record_) record_->moved = true;
}

void RigidBody::movePosition(const Vec3& worldPosition) {
    transform().setPosition(worldPosition);
    markMoved();
}

void RigidBody::moveRotation(const Quat& worldRotation) {
    transform().setRotation(worldRotation);
    markMoved();
}

void RigidBody::move(const Vec3& worldPosition, const Quat& worldRotation) {
    transform().setPositionAndRotation(worldPosition, worldRotation);
    markMoved();
}

bool RigidBody::isSleeping() const {
    const btRigidBody* rb = bodyOf(record_);
    // A kinematic body is never reported as asleep, whatever its Bullet state.
    return rb && !isKinematic_ && rb->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::sleep() {
    btRigidBody* rb = bodyOf(record_);
    if (!rb || isKinematic_) return;
    // Both velocities are cleared so that the body does not resume its old motion when something
    // wakes it.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setActivationState(ISLAND_SLEEPING);
}

Mat4 RigidBody::interpolatedWorldMatrix(float alpha) const {
    const Transform& t = transform();
    const detail::BodyRecord* r = record_.get();
    // A version other than the one recorded at the last write-back means the transform has changed
    // since. Blending would then draw the body at its old path instead of where it was placed.
    if (!interpolate_ || !r || !r->rb || t.version() != r->writtenVersion) return t.localToWorld();
    // With alpha 0.25, a body that went from x = 2 to x = 4 is drawn at 2.5.
    const Vec3 p = glm::mix(r->previous.position, r->current.position, alpha);
    const Quat q = glm::slerp(r->previous.rotation, r->current.rotation, alpha);
    // The recorded poses hold position and rotation only, so the scale comes from the transform.
    // It is applied first, then rotation, then translation.
    return glm::translate(Mat4(1.0f), p) * glm::mat4_cast(q) *
           glm::scale(Mat4(1.0f), t.lossyScale());
}

void RigidBody::OnEnable() {
    // In a scene without a physics world the body gets no record here, and its setters just store
    // values.
    if (detail::WorldState* w = PhysicsWorld::stateOf(scene())) w->addBody(*this);
}

void RigidBody::OnDisable() {
    if (detail::WorldState* w = PhysicsWorld::stateOf(scene())) w->removeBody(*this);
}

}  // namespace tb
