#include "engine/assets/generated/mesh_varieties.hpp"

#include <cmath>
#include <cstdint>

namespace tb {
namespace {

std::uint32_t mix(std::uint32_t h, float value) {
    // Whole centimetres, so float noise in a placement never changes the pick.
    const auto cm = static_cast<std::int32_t>(std::lround(value * 100.0f));
    h ^= static_cast<std::uint32_t>(cm) + 0x9e3779b9u + (h << 6) + (h >> 2);
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return h;
}

}  // namespace

const std::string& varietyAt(const MeshVarieties& varieties, Vec3 position) {
    const std::uint32_t h = mix(mix(mix(0x2545f491u, position.x), position.y), position.z);
    return varieties.meshes[h % varieties.meshes.size()];
}

}  // namespace tb
