#pragma once
#include "engine/assets/generated/mesh_data.hpp"

namespace tb {

// An upright cylinder centred on the origin, with flat caps. The side's texture wraps once
// around, top row at the top.
MeshData makeCylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);

}  // namespace tb
