/*
 * Stores placement relative to the parent and derives world values on demand. Every setter ends in
 * markDirty, which invalidates the cached matrices of the whole subtree; localToWorld rebuilds
 * them the next time they are read. World setters convert into the parent's space and then store
 * local values. Alongside the quaternion, eulerHint_ holds the last angles set, and whatever
 * changes the rotation another way must clear or replace it.
 */
#include "engine/core/transform.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_object.hpp"

namespace tb {
namespace {

// Brings an angle into [0, 360): -30 becomes 330 and 725 becomes 5.
float wrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // fmod of a tiny negative number plus 360 rounds to 360 itself.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

// Decomposition noise (359.99998, 0.00002) reads as the angle it stands for.
float snapDegrees(float a) {
    a = wrapDegrees(a);
    constexpr float kSnap = 1e-4f;
    if (a < kSnap || 360.0f - a < kSnap) return 0.0f;
    const float nearest = std::round(a);
    // Catches noise around whole degrees, so 89.99996 reads as 90.
    if (std::fabs(a - nearest) < kSnap) return nearest >= 360.0f ? 0.0f : nearest;
    return a;
}

}  // namespace

Quat Transform::fromEuler(const Vec3& degrees) {
    const Quat qx = glm::angleAxis(degrees.x * kDegToRad, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(degrees.y * kDegToRad, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(degrees.z * kDegToRad, Vec3(0, 0, 1));
    // The rightmost factor acts first, which gives the order Z, X, Y.
    return glm::normalize(qy * qx * qz);
}

Vec3 Transform::toEuler(const Quat& q) {
    const Vec3 fwd = q * Vec3(0, 0, 1);
    const Vec3 up = q * Vec3(0, 1, 0);
    const Vec3 right = q * Vec3(1, 0, 0);
    // Positive pitch lowers the forward axis, hence the minus. Rounding can push the value just
    // past 1, where asin would return NaN, so it is clamped.
    const float sinPitch = std::clamp(-fwd.y, -1.0f, 1.0f);
    const float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    // The limit lies at about 89.7 degrees of pitch; beyond it the atan2 arguments below become
    // too small to give a stable yaw and roll.
    if (std::fabs(sinPitch) < 0.99999f) {
        yaw = std::atan2(fwd.x, fwd.z);
        roll = std::atan2(right.y, up.y);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; give it all to yaw.
        yaw = std::atan2(-right.z, right.x);
    }
    return {snapDegrees(pitch * kRadToDeg), snapDegrees(yaw * kRadToDeg),
            snapDegrees(roll * kRadToDeg)};
}

Vec3 Transform::canonicalEuler(const Vec3& degrees) {
    Vec3 e{wrapDegrees(degrees.x), wrapDegrees(degrees.y), wrapDegrees(degrees.z)};
    // A pitch past vertical equals its mirror with yaw and roll half a turn on: (100, 0, 0)
    // becomes (80, 180, 180).
    if (e.x > 90.0f && e.x < 270.0f) {
        e = {wrapDegrees(180.0f - e.x), wrapDegrees(e.y + 180.0f), wrapDegrees(e.z + 180.0f)};
    }
    return e;
}

void Transform::markDirty() {
    dirty_ = true;
    ++version_;
    // Descends even into children that are already dirty, because their versions must rise on each
    // change too.
    for (Transform* c : children_)
        c->markDirty();
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    eulerHint_.reset();
    markDirty();
}

Vec3 Transform::localEulerAngles() const {
    return eulerHint_ ? *eulerHint_ : toEuler(localRotation_);
}

void Transform::setLocalEulerAngles(const Vec3& degrees) {
    const Vec3 canonical = canonicalEuler(degrees);
    localRotation_ = fromEuler(canonical);
    // Keeps the canonical form, so -10 reads back as 350.
    eulerHint_ = canonical;
    markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markDirty();
}

const Mat4& Transform::localToWorld() const {
    if (dirty_) {
        // Scale acts first, then rotation, then translation.
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->localToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

Mat4 Transform::worldToLocal() const {
    return glm::inverse(localToWorld());
}

Vec3 Transform::position() const {
    return Vec3(localToWorld()[3]);
}

void Transform::setPosition(const Vec3& p) {
    setLocalPosition(parent_ ? Vec3(parent_->worldToLocal() * Vec4(p, 1.0f)) : p);
}

Quat Transform::rotation() const {
    // Composed from quaternions rather than taken from the world matrix, so scale does not enter
    // into it.
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const Quat& q) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vec3 Transform::eulerAngles() const {
    // Only a root can return the angles as they were set; under a parent they are decomposed from
    // the world rotation.
    return parent_ ? toEuler(rotation()) : localEulerAngles();
}

void Transform::setEulerAngles(const Vec3& degrees) {
    if (!parent_) return setLocalEulerAngles(degrees);
    setRotation(fromEuler(degrees));
}

Vec3 Transform::lossyScale() const {
    // A product per axis, which leaves out the shear that a rotated child gets under a
    // non-uniformly scaled parent.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    if (parent_) {
        localPosition_ = Vec3(parent_->worldToLocal() * Vec4(p, 1.0f));
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
    eulerHint_.reset();
    // One call for both parts, so the version rises once instead of twice.
    markDirty();
}

void Transform::copyLocalPlacement(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    eulerHint_ = other.eulerHint_;
    markDirty();
}

void Transform::rotateLocal(const Vec3& degrees) {
    setLocalRotation(localRotation_ * fromEuler(degrees));
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - position();
    // A target this close gives no direction, so the rotation is left as it is.
    if (glm::length(dir) < 1e-6f) return;
    const Vec3 f = glm::normalize(dir);
    Vec3 r = glm::cross(worldUp, f);
    // Looking along worldUp leaves the cross product near zero; the Z axis then stands in as the
    // up hint.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocal() * Vec4(world, 1.0f));
}

// A transform counts as a child of itself, which also makes setParent refuse an object as its own
// parent.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::detachFromParent() {
    if (parent_) std::erase(parent_->children_, this);
    parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool keepWorldPlacement) {
    if (parent == parent_) return;
    if (parent && parent->isChildOf(*this)) return;  // would make a cycle
    // The world values must be read before detaching, while the old parent chain still defines
    // them.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    detachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPlacement) {
        setPositionAndRotation(worldPos, worldRot);
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        // World scale 2 under a parent scale of 4 gives local 0.5. A zero parent axis cannot be
        // divided by, so the world value is kept there.
        localScale_ = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                           parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                           parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
    }
    // Needed although setPositionAndRotation has already marked it: the scale was written
    // afterwards, and that branch may not have run.
    markDirty();
    owner_->onParentChanged();
}

}  // namespace tb
