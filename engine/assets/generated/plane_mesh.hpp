#pragma once
#include "engine/assets/generated/mesh_data.hpp"

namespace tb {

// A flat ground plane facing up, centred on the origin; `size` is along x and z, split into
// columns along x and rows along z. uv runs 0..uvRepeat, upright when facing forward.
MeshData makePlane(Vec2 size = Vec2{10.0f}, int columns = 1, int rows = 1, float uvRepeat = 1.0f);

}  // namespace tb
