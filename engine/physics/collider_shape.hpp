#pragma once
// The geometry a collider stands for, in its object's own space before scale. The physics world
// turns it into the physics library's shapes; colliders only describe.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/physics_types.hpp"

namespace tb {

// Triangles of a mesh collider. Front faces wind as the engine's meshes do (engine/assets).
struct MeshShapeData {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

// Terrain heights: sample (x, z) stands at local (origin.x + x * cellSize, height,
// origin.y + z * cellSize); rows of `width` samples, `depth` rows.
struct HeightfieldData {
    std::vector<float> heights;
    int width = 0;
    int depth = 0;
    float cellSize = 1;
    Vec2 origin{0.0f};
    float minHeight = 0;
    float maxHeight = 0;
};

struct ColliderShape {
    enum class Kind { None, Box, Sphere, Capsule, Cylinder, ConvexHull, TriangleMesh, Heightfield };
    Kind kind = Kind::None;
    Vec3 size{1.0f};   // box: full size on each axis
    float radius = 0;  // sphere, capsule, cylinder
    float height = 0;  // capsule (end to end, caps included), cylinder
    Axis axis = Axis::Y;
    std::shared_ptr<const MeshShapeData> mesh;           // convex hull, triangle mesh
    std::shared_ptr<const HeightfieldData> heightfield;  // heightfield
};

}  // namespace tb
