#pragma once
// Building blocks shared by the mesh generators. Every helper takes its corners as they are
// seen from outside, so the winding rule of mesh_data.hpp lives here and nowhere else.
#include <cstdint>
#include <span>

#include "engine/assets/generated/mesh_data.hpp"

namespace tb::meshbuild {

std::uint32_t addVertex(MeshData& mesh, const Vertex& vertex);
// Corners counter-clockwise as seen from outside.
void addTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c);
// Corners as seen from outside: top-left, top-right, bottom-right, bottom-left.
void addQuad(MeshData& mesh, std::uint32_t topLeft, std::uint32_t topRight,
             std::uint32_t bottomRight, std::uint32_t bottomLeft);

// A flat rectangle facing `outward`, with `up` the direction that reads as up when it is seen
// from outside. `size` is measured along (right, up); uv runs 0..uvRepeat across it.
void addFlatFace(MeshData& mesh, const Vec3& centre, const Vec3& outward, const Vec3& up, Vec2 size,
                 int columns, int rows, float uvRepeat = 1.0f);

// Direction around the Y axis at fraction u of a full turn. u = 0 looks backwards (-Z) and u
// grows to the right as the surface is seen from outside, so wrapped textures read correctly.
Vec3 latheDirection(float u);

// One ring of a surface of revolution about Y. normal is (radial part, y part), unit length.
// A ring of radius zero is a pole: it closes the surface with triangles.
struct LatheRing {
    float radius = 0.0f;
    float y = 0.0f;
    Vec2 normal{1.0f, 0.0f};
    float v = 0.0f;
};
// Revolves rings given from top to bottom; u runs once around, with a seam at u = 0.
void addLathe(MeshData& mesh, std::span<const LatheRing> rings, int segments);

// A flat disc closing a lathe at height y, facing up or down; planar uv.
void addCap(MeshData& mesh, float y, float radius, int segments, bool facingUp);

}  // namespace tb::meshbuild
