#pragma once
#include "engine/assets/generated/mesh_data.hpp"

namespace tb {

// A UV sphere centred on the origin: `segments` around, `rings` bands from pole to pole.
MeshData makeSphere(float radius = 0.5f, int segments = 24, int rings = 16);

}  // namespace tb
