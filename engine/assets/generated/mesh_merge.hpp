#pragma once
// Models built from parts: a tank is a box hull, a box turret and a cylinder barrel appended
// into one mesh, so each model is one draw.
#include "engine/assets/generated/mesh_data.hpp"

namespace tb {

// Appends `part` placed by `transform` into `into`, with its vertex colours multiplied by
// `tint`. A mirroring transform keeps the part's faces outward.
void appendMesh(MeshData& into, const MeshData& part, const Mat4& transform = Mat4{1.0f},
                Color tint = {});

}  // namespace tb
