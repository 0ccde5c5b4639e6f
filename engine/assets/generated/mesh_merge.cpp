/*
 * Copies a part's transformed and tinted vertices to the end of another mesh, shifts its indices
 * to match, then widens the bounds by the new vertices alone. The target's bounds must therefore
 * be current before the call.
 */
#include "engine/assets/generated/mesh_merge.hpp"

#include <utility>

namespace tb {

void appendMesh(MeshData& into, const MeshData& part, const Mat4& transform, Color tint) {
    // Read before appending: an empty mesh has zero bounds, and merging those would pull the
    // origin into the box.
    const bool wasEmpty = into.vertices.empty();
    const auto base = static_cast<std::uint32_t>(into.vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling, so the transform
    // must be invertible, with no zero scale.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    into.vertices.reserve(into.vertices.size() + part.vertices.size());
    for (Vertex v : part.vertices) {
        v.position = Vec3(transform * Vec4(v.position, 1.0f));
        v.normal = glm::normalize(normalMatrix * v.normal);
        v.colour = {v.colour.r * tint.r, v.colour.g * tint.g, v.colour.b * tint.b,
                    v.colour.a * tint.a};
        into.vertices.push_back(v);
    }
    // A mirror turns every triangle inside out; swapping two corners turns it back.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    const std::size_t firstIndex = into.indices.size();
    for (std::uint32_t i : part.indices)
        into.indices.push_back(base + i);
    if (mirrored)
        for (std::size_t i = firstIndex; i + 2 < into.indices.size(); i += 3)
            std::swap(into.indices[i + 1], into.indices[i + 2]);
    // Without new vertices, into.vertices[base] below would be out of range.
    if (part.vertices.empty()) return;
    Bounds added{into.vertices[base].position, into.vertices[base].position};
    for (std::size_t i = base; i < into.vertices.size(); ++i) {
        added.min = glm::min(added.min, into.vertices[i].position);
        added.max = glm::max(added.max, into.vertices[i].position);
    }
    into.bounds = wasEmpty ? added
                           : Bounds{glm::min(into.bounds.min, added.min),
                                    glm::max(into.bounds.max, added.max)};
}

}  // namespace tb
