/*
 * Appends flat grids, surfaces of revolution and discs to a MeshData. Each shape notes where its
 * own vertices start and builds its indices from there, so several shapes can share one mesh
 * without disturbing what it already holds. Triangles all pass through addTriangle, which stores
 * the corners in the order given, so each shape settles its winding before the call. Bounds are
 * left untouched: call recomputeBounds() after the last shape.
 */
#include "engine/assets/generated/mesh_builder.hpp"

#include <cmath>
#include <numbers>

namespace tb::meshbuild {

std::uint32_t addVertex(MeshData& mesh, const Vertex& vertex) {
    mesh.vertices.push_back(vertex);
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

void addTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

void addQuad(MeshData& mesh, std::uint32_t topLeft, std::uint32_t topRight,
             std::uint32_t bottomRight, std::uint32_t bottomLeft) {
    // Both triangles share the diagonal from bottom-left to top-right and keep the
    // counter-clockwise order.
    addTriangle(mesh, bottomLeft, bottomRight, topRight);
    addTriangle(mesh, bottomLeft, topRight, topLeft);
}

void addFlatFace(MeshData& mesh, const Vec3& centre, const Vec3& outward, const Vec3& up, Vec2 size,
                 int columns, int rows, float uvRepeat) {
    // Looking along -outward with `up` up, the viewer's right is up x forward.
    const Vec3 right = glm::cross(outward, up);
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            // columns and rows must be at least 1, as both are divisors here.
            const Vec2 t{static_cast<float>(c) / columns, static_cast<float>(r) / rows};
            Vertex v;
            // Row 0 is the top edge: height runs from +size.y / 2 down to -size.y / 2 while v
            // grows downwards.
            v.position = centre + right * (size.x * (t.x - 0.5f)) + up * (size.y * (0.5f - t.y));
            v.normal = outward;
            v.uv = t * uvRepeat;
            addVertex(mesh, v);
        }
    }
    const auto at = [&](int c, int r) {
        // A row holds columns + 1 vertices: with 2 columns, at(1, 1) is first + 4.
        return first + static_cast<std::uint32_t>(r * (columns + 1) + c);
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            addQuad(mesh, at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1));
}

Vec3 latheDirection(float u) {
    const float angle = 2.0f * std::numbers::pi_v<float> * u;
    // A quarter turn, u = 0.25, gives +X.
    return {std::sin(angle), 0.0f, -std::cos(angle)};
}

namespace {

Vertex latheVertex(const LatheRing& ring, float u) {
    const Vec3 d = latheDirection(u);
    Vertex v;
    v.position = Vec3{d.x * ring.radius, ring.y, d.z * ring.radius};
    v.normal = glm::normalize(Vec3{d.x * ring.normal.x, ring.normal.y, d.z * ring.normal.x});
    v.uv = {u, ring.v};
    return v;
}

}  // namespace

void addLathe(MeshData& mesh, std::span<const LatheRing> rings, int segments) {
    // A pole gets one vertex per segment, placed mid-segment so its uv and normal sit between
    // the two ring vertices it joins; other rings repeat their first vertex to carry the seam.
    std::vector<std::uint32_t> ringStart;
    for (const LatheRing& ring : rings) {
        ringStart.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
        const bool pole = ring.radius == 0.0f;
        // With 16 segments a pole gets 16 vertices and any other ring 17, the last lying where the
        // first does but with u = 1 instead of 0.
        for (int s = 0; s < segments + (pole ? 0 : 1); ++s) {
            const float u = (static_cast<float>(s) + (pole ? 0.5f : 0.0f)) / segments;
            addVertex(mesh, latheVertex(ring, u));
        }
    }
    // Comparing i + 1 keeps an empty span from wrapping the unsigned size, as size() - 1 would.
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        const bool topPole = rings[i].radius == 0.0f;
        const bool bottomPole = rings[i + 1].radius == 0.0f;
        const std::uint32_t top = ringStart[i], bottom = ringStart[i + 1];
        // s + 1 can reach the repeated seam vertex, so ring indices need no modulo; on a pole only
        // s is used, since it has no such extra vertex.
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            if (topPole && bottomPole) break;
            if (topPole)
                addTriangle(mesh, bottom + s, bottom + s + 1, top + s);
            else if (bottomPole)
                addTriangle(mesh, top + s, bottom + s, top + s + 1);
            else
                addQuad(mesh, top + s, top + s + 1, bottom + s + 1, bottom + s);
        }
    }
}

void addCap(MeshData& mesh, float y, float radius, int segments, bool facingUp) {
    // Seen from outside the rim runs counter-clockwise as u grows on the upper cap (screen
    // right is +X, up is +Z) and clockwise on the lower one (right is -X).
    const float side = facingUp ? 1.0f : -1.0f;
    Vertex centre;
    centre.position = {0.0f, y, 0.0f};
    centre.normal = {0.0f, side, 0.0f};
    centre.uv = {0.5f, 0.5f};
    const std::uint32_t hub = addVertex(mesh, centre);
    for (int s = 0; s < segments; ++s) {
        const Vec3 d = latheDirection(static_cast<float>(s) / segments);
        Vertex v = centre;
        v.position = Vec3{d.x * radius, y, d.z * radius};
        // side mirrors u on the lower cap, where +X lies to the viewer's left: there d.x = 1 gives
        // u = 0, on the upper cap u = 1.
        v.uv = {0.5f + 0.5f * side * d.x, 0.5f - 0.5f * d.z};
        addVertex(mesh, v);
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        const std::uint32_t a = hub + 1 + s;
        // Planar uv has no seam, so the last slice reuses the first rim vertex: with 16 segments,
        // s = 15 joins hub + 16 to hub + 1.
        const std::uint32_t b = hub + 1 + (s + 1) % static_cast<std::uint32_t>(segments);
        if (facingUp)
            addTriangle(mesh, hub, a, b);
        else
            addTriangle(mesh, hub, b, a);
    }
}

}  // namespace tb::meshbuild
