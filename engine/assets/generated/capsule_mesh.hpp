#pragma once
#include "engine/assets/generated/mesh_data.hpp"

namespace tb {

// An upright capsule centred on the origin. `height` is the full height, end caps included;
// one shorter than two radii is raised to a sphere. `capRings` bands per half-sphere.
MeshData makeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 6);

}  // namespace tb
