#pragma once
// A cylinder collider, `height` from cap to cap.
#include "engine/physics/axial_collider.hpp"

namespace tb {

class CylinderCollider : public AxialCollider<CylinderCollider, ColliderShape::Kind::Cylinder> {
public:
    static void describe(ClassBuilder<CylinderCollider>& b) { describeAxial(b); }
};

}  // namespace tb
