#pragma once
// Base of every collider component. A collider joins the scene's PhysicsWorld while it is active
// and enabled, and leaves it when it is disabled, deactivated or removed.
//
// Which body a collider belongs to: the nearest RigidBody on its own object or an ancestor.
// Solid colliders of one body form one compound shape that moves with the body; trigger
// colliders follow the body but report overlaps only. A collider with no body above it is
// static; moving its object moves it at the next physics step.
//
// Material: friction and bounciness, 0..1. Where two colliders touch, each value is the
// geometric mean of the two sides (two colliders of 0.6 give 0.6; anything against 0 gives 0).
// A body's solid colliders share the average of their materials.
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"
#include "engine/physics/collider_shape.hpp"
#include "engine/physics/detail/world_link.hpp"

namespace tb {

class RigidBody;
namespace detail {
struct ColliderRecord;
struct WorldState;
}  // namespace detail

class Collider : public Component {
public:
    // Keyed like a class made with ComponentOf, so looking for any collider on an object asks
    // each component a key question instead of making a dynamic_cast.
    using KeyedClass = Collider;
    bool isClass(const void* key) const override {
        return key == &ComponentKey<Collider>::value || Component::isClass(key);
    }

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);
    // Offset of the shape from its object's origin, in the object's space (scaled with it).
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);

    // The body this collider moves with, or null for a static collider (or one not in a world).
    RigidBody* attachedRigidBody() const;

    // The geometry in the object's space before scale and before `center`.
    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    Collider(const Collider&) = default;

    // Derived setters call this after changing the geometry.
    void shapeChanged();

    // Registers the fields every collider has.
    template <class T>
    static void describeCollider(ClassBuilder<T>& b) {
        b.template field<bool>("isTrigger", &Collider::isTrigger_);
        b.template field<float>("friction", &Collider::friction_);
        b.template field<float>("bounciness", &Collider::bounciness_);
        b.template field<Vec3>("center", &Collider::center_);
    }

private:
    friend class PhysicsWorld;
    friend struct detail::ColliderRecord;
    friend struct detail::WorldState;

    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    Vec3 center_{0.0f};
    detail::WorldLink<detail::ColliderRecord> record_;
};

}  // namespace tb
