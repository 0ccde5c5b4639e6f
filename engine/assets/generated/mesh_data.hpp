#pragma once
// CPU-side triangle meshes, as the generators build them and the renderer uploads them.
//
// Frame: the engine's own, X right, Y up, Z forward (left-handed). Front faces wind
// counter-clockwise as seen from outside. In this left-handed frame that means the plain
// cross product cross(b - a, c - a) of a front face points *into* the solid; frontFaceNormal()
// gives the outward side. A renderer that reaches OpenGL's right-handed space by mirroring z
// keeps the default glFrontFace(GL_CCW).
//
// Texture coordinates: (0, 0) is the first pixel row of an Image (its top-left); u grows to the
// right and v downwards as a face is seen from outside, so textures are never mirrored.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace tb {

struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
    // Multiplies the material colour; white unless a model paints its parts.
    Color colour{};
};

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 centre() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

struct MeshData {
    std::vector<Vertex> vertices;
    // Three per triangle.
    std::vector<std::uint32_t> indices;
    // Box around all vertices; zero for an empty mesh.
    Bounds bounds;

    std::size_t triangleCount() const { return indices.size() / 3; }
    void recomputeBounds();
};

// Outward unit normal of the front face (a, b, c); zero for a degenerate triangle.
Vec3 frontFaceNormal(const Vec3& a, const Vec3& b, const Vec3& c);

}  // namespace tb
