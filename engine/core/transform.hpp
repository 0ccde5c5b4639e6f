#pragma once
// Placement of a scene object: local position, rotation and scale under an optional parent.
//
// Axes: Y up, Z forward, X right. Euler angles are in degrees and are applied in the order Z,
// then X, then Y: positive y turns right, positive x lowers the front, positive z lowers the left
// side. Read back, Euler angles are normalised into [0, 360) with the pitch decomposed into
// [-90, 90], so x reads 0..90 or 270..360. Angles that were set exactly read back exactly (the
// weapon limits compare them), because the last angles set are kept until the rotation is changed
// some other way.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"

namespace tb {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }

    // Local placement, relative to the parent.
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(const Vec3& degrees);
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);

    // World placement.
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const;
    void setEulerAngles(const Vec3& degrees);
    Vec3 lossyScale() const;
    // Position and rotation together, as physics writes them back.
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

    // Turns by Euler angles about the object's own axes (Z, X, then Y as everywhere).
    void rotateLocal(const Vec3& degrees);
    // Turns the forward axis towards a world point, keeping `worldUp` as the up hint.
    void lookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }

    // Hierarchy. Children keep their order; reparenting keeps the world placement unless asked.
    Transform* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    Transform& child(std::size_t index) const { return *children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    void setParent(Transform* parent, bool keepWorldPlacement = true);
    bool isChildOf(const Transform& ancestor) const;

    // Takes another transform's local placement (Euler angles as they were set included).
    void copyLocalPlacement(const Transform& other);

    // Bumped whenever this transform's world placement may have changed (its own or an ancestor's
    // change); physics uses it to tell a teleport from its own write-back.
    std::uint64_t version() const { return version_; }

    // Quaternion of Euler angles (degrees), applied Z, X, then Y.
    static Quat fromEuler(const Vec3& degrees);
    // Euler angles (degrees, each in [0, 360), pitch within [-90, 90]) of a rotation.
    static Vec3 toEuler(const Quat& q);
    // Angles brought into [0, 360) and the pitch into [-90, 90], turning y and z by 180 if needed.
    static Vec3 canonicalEuler(const Vec3& degrees);

private:
    friend class SceneObject;
    friend class Scene;
    void markDirty();
    void detachFromParent();

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = glm::identity<Quat>();
    Vec3 localScale_{1.0f};
    std::optional<Vec3> eulerHint_;
    mutable Mat4 world_{1.0f};
    mutable bool dirty_ = true;
    std::uint64_t version_ = 0;
};

}  // namespace tb
