#pragma once
// Looks one kind of scenery comes in. Every placed object of the kind draws one of them, picked
// by where it stands, so a wood is not one tree repeated and the same spot always shows the
// same tree. Looks only: every variety keeps within the footprint the kind's colliders have.
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace tb {

struct MeshVarieties {
    // Mesh asset names; never empty.
    std::vector<std::string> meshes;
};

// The variety for an object standing at `position` (world metres): positions that differ by
// less than a centimetre pick the same one.
const std::string& varietyAt(const MeshVarieties& varieties, Vec3 position);

}  // namespace tb
