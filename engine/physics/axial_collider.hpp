#pragma once
// Shared by capsules and cylinders: a round shape of `radius` standing `height` tall along
// `direction`, in its object's space. Under scale, the larger of the two cross axes scales the
// radius and the standing axis scales the height.
#include "engine/physics/collider.hpp"

namespace tb {

template <class Derived, ColliderShape::Kind kKind>
class AxialCollider : public ComponentOf<Derived, Collider> {
public:
    float radius() const { return radius_; }
    void setRadius(float radius) {
        radius_ = radius;
        this->shapeChanged();
    }
    float height() const { return height_; }
    void setHeight(float height) {
        height_ = height;
        this->shapeChanged();
    }
    Axis direction() const { return direction_; }
    void setDirection(Axis direction) {
        direction_ = direction;
        this->shapeChanged();
    }

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = kKind;
        s.radius = radius_;
        s.height = height_;
        s.axis = direction_;
        return s;
    }

protected:
    static void describeAxial(ClassBuilder<Derived>& b) {
        Collider::describeCollider(b);
        b.template field<float>("radius", &AxialCollider::radius_);
        b.template field<float>("height", &AxialCollider::height_);
        b.template enumField<Axis>("direction", &AxialCollider::direction_, {"X", "Y", "Z"});
    }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis direction_ = Axis::Y;
};

}  // namespace tb
