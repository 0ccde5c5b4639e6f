/*
 * Converts placements between the two libraries and composes or inverts them in the engine's own
 * types, with no scale involved.
 */
#pragma once
// Conversions between the engine's vectors and the physics library's. Private to engine/physics.
#include <LinearMath/btTransform.h>

#include "engine/core/math.hpp"

namespace tb::detail {

inline btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 toVec3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// The engine's quaternion constructor takes w first, the library's takes it last.
inline Quat toQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// A rigid placement without scale.
struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};

    btTransform toBt() const { return btTransform(detail::toBt(rotation), detail::toBt(position)); }
    static Pose of(const btTransform& t) {
        return {toVec3(t.getOrigin()), toQuat(t.getRotation())};
    }
    Pose operator*(const Pose& local) const {
        return {position + rotation * local.position, glm::normalize(rotation * local.rotation)};
    }
    // Undoes p -> R * p + t, so the translation becomes R^-1 * -t: position (1, 0, 0) with 90
    // degrees about Z inverts to position (0, 1, 0).
    Pose inverse() const {
        const Quat inv = glm::inverse(rotation);
        return {inv * -position, inv};
    }
};

}  // namespace tb::detail
