#pragma once
#include "engine/assets/generated/mesh_data.hpp"

namespace tb {

// An upright cone centred on the origin: base disc at -height/2, apex at +height/2.
MeshData makeCone(float radius = 0.5f, float height = 1.0f, int segments = 24);

}  // namespace tb
