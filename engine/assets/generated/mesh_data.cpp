#include "engine/assets/generated/mesh_data.hpp"

#include <algorithm>

namespace tb {

void MeshData::recomputeBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    bounds.min = bounds.max = vertices.front().position;
    for (const Vertex& v : vertices) {
        bounds.min = glm::min(bounds.min, v.position);
        bounds.max = glm::max(bounds.max, v.position);
    }
}

Vec3 frontFaceNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
    // Left-handed frame: counter-clockwise from outside is clockwise by the right-hand rule.
    const Vec3 n = glm::cross(c - a, b - a);
    const float length = glm::length(n);
    return length > 0.0f ? n / length : Vec3{0.0f};
}

}  // namespace tb
