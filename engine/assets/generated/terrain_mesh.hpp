#pragma once
#include "engine/assets/generated/heightmap.hpp"
#include "engine/assets/generated/mesh_data.hpp"

namespace tb {

// One vertex per height sample, at the sample's world position, normals from the neighbouring
// samples. uv runs 0..uvRepeat across the map, upright when facing forward.
MeshData makeTerrain(const Heightmap& map, float uvRepeat = 1.0f);

}  // namespace tb
