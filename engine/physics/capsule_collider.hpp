#pragma once
// A capsule collider: `height` is measured end to end, caps included; a height below the
// diameter gives a sphere.
#include "engine/physics/axial_collider.hpp"

namespace tb {

class CapsuleCollider : public AxialCollider<CapsuleCollider, ColliderShape::Kind::Capsule> {
public:
    static void describe(ClassBuilder<CapsuleCollider>& b) { describeAxial(b); }
};

}  // namespace tb
