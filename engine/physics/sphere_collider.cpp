/*
 * Describes a sphere of the stored radius as the collider's shape; a new radius is stored first,
 * then announced through shapeChanged.
 */
#include "engine/physics/sphere_collider.hpp"

namespace tb {

void SphereCollider::describe(ClassBuilder<SphereCollider>& b) {
    describeCollider(b);
    b.field("radius", &SphereCollider::radius_);
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius_;
    return s;
}

}  // namespace tb
