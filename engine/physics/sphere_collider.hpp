#pragma once
// A sphere collider. Under a non-uniform scale the largest axis scales the radius.
#include "engine/physics/collider.hpp"

namespace tb {

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
public:
    static void describe(ClassBuilder<SphereCollider>& b);

    float radius() const { return radius_; }
    void setRadius(float radius);

    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace tb
