#pragma once
// How a scene object's placement and a body's settings become the physics library's: the world
// uses these, and the benchmarks' bare-library mirror sets its bodies up with the very same.
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/physics/detail/bullet_math.hpp"
#include "engine/physics/physics_types.hpp"

namespace tb::detail {

// Flags in a library object's user index, read by the pair filter.
inline constexpr int kMovesFlag = 1;    // a dynamic body
inline constexpr int kTriggerFlag = 2;  // a trigger

// Drag is given per fixed step of the game.
inline constexpr float kDragStep = 0.02f;

inline Pose poseOf(const SceneObject& o) {
    return {o.transform().position(), o.transform().rotation()};
}

inline bool sameScale(const Vec3& a, const Vec3& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), Vec3(1e-6f)));
}

inline bool samePose(const Pose& a, const Pose& b) {
    return glm::length(a.position - b.position) < 1e-6f &&
           std::fabs(glm::dot(a.rotation, b.rotation)) > 1.0f - 1e-7f;
}

// Per-step drag as the library's damping, which it applies as (1 - damping) ^ seconds.
inline float dampingOf(float drag) {
    const float keep = std::max(0.0f, 1.0f - drag * kDragStep);
    return std::clamp(1.0f - std::pow(keep, 1.0f / kDragStep), 0.0f, 1.0f);
}

// Each side keeps the root of its value, so the library's product of the two sides is their
// geometric mean.
inline float materialRoot(float v) {
    return std::sqrt(std::clamp(v, 0.0f, 1.0f));
}

// A body falls with `gravity` only when it uses gravity and is not kinematic; otherwise the
// world's gravity is switched off for it.
inline void setBodyGravity(btRigidBody& rb, bool falls, const btVector3& gravity) {
    if (falls) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(gravity);
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
}

// Frozen axes of position and rotation as the library's linear and angular factors.
inline void setMotionFactors(btRigidBody& rb, const Constraints& k) {
    rb.setLinearFactor(btVector3(k.positionX ? 0 : 1, k.positionY ? 0 : 1, k.positionZ ? 0 : 1));
    rb.setAngularFactor(btVector3(k.rotationX ? 0 : 1, k.rotationY ? 0 : 1, k.rotationZ ? 0 : 1));
}

}  // namespace tb::detail
