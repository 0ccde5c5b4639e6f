#pragma once
// A box collider: `size` is the full size on each axis, in the object's space.
#include "engine/physics/collider.hpp"

namespace tb {

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    static void describe(ClassBuilder<BoxCollider>& b);

    const Vec3& size() const { return size_; }
    void setSize(const Vec3& size);

    ColliderShape shape() const override;

private:
    Vec3 size_{1.0f};
};

}  // namespace tb
