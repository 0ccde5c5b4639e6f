#pragma once
// A rigid body: the object moves under physics (dynamic) or under game code (kinematic). Its
// shape is made of the colliders on its object and on descendants without a body of their own.
//
// Timing. Physics runs in fixed steps of 0.02 s after the components' physics ticks. After each
// step the body's transform is written back; between steps the transform is the game's:
//   - Setting the transform (position, rotation, parent) teleports the body at the next step:
//     no sweep, no push, and a kinematic body gets no velocity from it.
//   - movePosition / moveRotation / move change the transform at once, so a second move in the
//     same tick starts from the first one's result, and the body follows at the next step. A
//     kinematic body then travels there during the step: it pushes dynamic bodies and enters
//     triggers on the way. A dynamic body is placed there and keeps its velocity.
//   - Forces, accelerations, impulses and velocity changes added between two steps add up and
//     are applied together at the next step (a force added in a frame with no step acts in the
//     next one; it acts for one step only). Kinematic bodies ignore them.
//   - Velocity reads show the state after the last step plus what was set since.
//
// Drag: each step the velocity is multiplied by (1 - drag * 0.02), never below 0.
// Sleep: a dynamic body that stays nearly still for two seconds sleeps until something touches
// it, a force reaches it or game code moves it.
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"
#include "engine/physics/detail/world_link.hpp"
#include "engine/physics/physics_types.hpp"

namespace tb {

namespace detail {
struct BodyRecord;
struct WorldState;
}  // namespace detail

class RigidBody : public ComponentOf<RigidBody> {
public:
    static void describe(ClassBuilder<RigidBody>& b);

    float mass() const { return mass_; }
    void setMass(float mass);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic);
    Constraints constraints() const;
    void setConstraints(const Constraints& c);
    CollisionDetection collisionDetection() const { return collisionDetection_; }
    void setCollisionDetection(CollisionDetection mode);
    // Draws the body between its last two steps (see interpolatedWorldMatrix).
    bool interpolate() const { return interpolate_; }
    void setInterpolate(bool interpolate) { interpolate_ = interpolate; }

    // Centre of mass in the object's space: the authored one, or with autoCenterOfMass the
    // volume-weighted centre of the solid colliders.
    Vec3 centerOfMass() const;
    Vec3 worldCenterOfMass() const;

    // World space; angular velocity in radians per second about each world axis.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // In the object's own axes.
    void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // A force at a world point also turns the body about its centre of mass.
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    void movePosition(const Vec3& worldPosition);
    void moveRotation(const Quat& worldRotation);
    void move(const Vec3& worldPosition, const Quat& worldRotation);

    bool isSleeping() const;
    void sleep();

    // For drawing: with interpolation on, the pose between the last two steps at `alpha` (0 the
    // older, 1 the newer), unless game code has placed the object since the last step; otherwise
    // the transform's own matrix. The game-visible transform is never changed by this.
    Mat4 interpolatedWorldMatrix(float alpha) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct detail::BodyRecord;
    friend struct detail::WorldState;

    // Work queued between steps, in world space, already converted to what the step applies.
    struct PendingForces {
        Vec3 force{0.0f};          // Force, plus Acceleration times mass
        Vec3 impulse{0.0f};        // Impulse, plus VelocityChange times mass
        Vec3 torque{0.0f};         // torque acting for a step
        Vec3 angularAccel{0.0f};   // angular acceleration acting for a step
        Vec3 torqueImpulse{0.0f};  // angular impulse
        Vec3 angularVelocityChange{0.0f};
        bool any = false;
    };
    void queueForce(const Vec3& force, ForceMode mode);
    void queueTorque(const Vec3& torque, ForceMode mode);
    void markMoved();
    // Lets the world take changed settings at its next flush.
    void settingsChanged();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool interpolate_ = false;
    CollisionDetection collisionDetection_ = CollisionDetection::Discrete;
    bool freezePositionX_ = false;
    bool freezePositionY_ = false;
    bool freezePositionZ_ = false;
    bool freezeRotationX_ = false;
    bool freezeRotationY_ = false;
    bool freezeRotationZ_ = false;
    bool autoCenterOfMass_ = true;
    Vec3 centerOfMass_{0.0f};

    // Kept here while the body is not in a world, handed over when it joins.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    PendingForces pending_;
    detail::WorldLink<detail::BodyRecord> record_;
};

}  // namespace tb
