#pragma once
#include "engine/assets/generated/mesh_data.hpp"

namespace tb {

// A box centred on the origin; each face carries the whole texture, upright from outside.
MeshData makeBox(Vec3 size = Vec3{1.0f});

}  // namespace tb
