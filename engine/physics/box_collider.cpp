/*
 * Registers the box's size as a field and describes the box in unscaled object space.
 */
#include "engine/physics/box_collider.hpp"

namespace tb {

void BoxCollider::describe(ClassBuilder<BoxCollider>& b) {
    describeCollider(b);
    b.field("size", &BoxCollider::size_);
}

void BoxCollider::setSize(const Vec3& size) {
    size_ = size;
    // Runs after the assignment, so shape() already returns the new size.
    shapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size_;
    return s;
}

}  // namespace tb
