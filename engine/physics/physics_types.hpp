#pragma once
// Value types of the physics module: force modes, motion constraints, contacts and query hits.
// Nothing here names the physics library; game code includes only engine/physics headers.
#include <cstdint>
#include <limits>
#include <span>

#include "engine/core/math.hpp"

namespace tb {

class Collider;
class RigidBody;
class SceneObject;

// Every layer at once, for queries that should see everything.
inline constexpr LayerMask kAllLayers{0xFFFFFFFFu};

// How a force or torque added to a rigid body changes its motion at the next physics step.
enum class ForceMode {
    Force,           // acts for one step, mass matters:  dv = F / m * step
    Acceleration,    // acts for one step, mass ignored:  dv = a * step
    Impulse,         // at once, mass matters:            dv = J / m
    VelocityChange,  // at once, mass ignored:            dv = v
};

// Axes along which a body may not move and about which it may not turn, in world space.
struct Constraints {
    bool positionX = false;
    bool positionY = false;
    bool positionZ = false;
    bool rotationX = false;
    bool rotationY = false;
    bool rotationZ = false;

    static constexpr Constraints none() { return {}; }
    static constexpr Constraints position() { return {true, true, true, false, false, false}; }
    static constexpr Constraints rotation() { return {false, false, false, true, true, true}; }
    static constexpr Constraints all() { return {true, true, true, true, true, true}; }
    friend bool operator==(const Constraints&, const Constraints&) = default;
};

// Discrete bodies are tested where each step leaves them. Continuous bodies are also swept
// along the path of each step, so a fast shell cannot pass through a thin wall or trigger
// between two steps.
enum class CollisionDetection { Discrete, Continuous };

// Axis along which a capsule or cylinder stands, in its object's space.
enum class Axis { X, Y, Z };

// One point where two colliders touch, seen from the object that receives it.
struct ContactPoint {
    Vec3 point{0.0f};               // world space, midway between the two surfaces
    Vec3 normal{0.0f, 1.0f, 0.0f};  // unit, from the other collider towards this one
    float separation = 0;           // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision hook receives. Pointers stay valid for the duration of the call; keep a
// Ref to anything needed later. Exit calls carry no contact points.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Collider* thisCollider = nullptr;  // the receiving side's collider
    RigidBody* rigidBody = nullptr;    // the other collider's body; null for a static collider
    SceneObject* object = nullptr;     // the other collider's object
    Vec3 relativeVelocity{0.0f};       // this body's velocity minus the other's, before the step
    Vec3 impulse{0.0f};                // total impulse the contact gave this side in the step
    std::span<const ContactPoint> contacts;
};

// The result of a ray cast. Pointers are valid until objects are removed at the end of the frame.
struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0;
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;  // null for a static collider
    SceneObject* object = nullptr;   // the collider's object
    int layer = 0;                   // that object's collision layer
};

inline constexpr float kUnlimitedDistance = std::numeric_limits<float>::infinity();

}  // namespace tb
