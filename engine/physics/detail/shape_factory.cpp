/*
 * Turns a collider's description and its object's scale into a library shape, together with the
 * offset to place it at and, for the convex kinds, a volume. buildShape picks the builder by kind,
 * and adds the collider's centre to whatever offset the builder set. Triangle meshes and
 * heightfields point into data they do not own, so the BuiltShape carries that data along and has
 * to be kept whole for as long as its shape is used. outwardNormal later reads the mesh and scale
 * that triangleMesh stored there.
 */
#include "engine/physics/detail/shape_factory.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "engine/physics/detail/bullet_math.hpp"

namespace tb::detail {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Sizes below this would leave the physics library with a degenerate shape.
constexpr float kSmallest = 1e-3f;
// The library's default margin, shrunk for thin boxes and cylinders so they keep their corners.
constexpr float kMargin = 0.04f;
constexpr float kHullMargin = 0.01f;

// The sign is dropped before the floor is applied, so 0 becomes 0.001 and -2 becomes 2.
float atLeastSmallest(float v) {
    return std::max(std::fabs(v), kSmallest);
}

int axisIndex(Axis a) {
    return static_cast<int>(a);
}

// Radius and height of a round shape under scale: the larger cross axis scales the radius.
std::pair<float, float> scaledRound(const ColliderShape& s, const Vec3& scale) {
    // With axis Y, scale (2, 3, 1), radius 0.5 and height 2, the cross axes X and Z give a factor
    // of 2, hence radius 1 and height 6.
    const int along = axisIndex(s.axis);
    float cross = 0;
    for (int i = 0; i < 3; ++i)
        if (i != along) cross = std::max(cross, scale[i]);
    return {atLeastSmallest(s.radius * cross), atLeastSmallest(s.height * scale[along])};
}

template <class Shape>
void fitMargin(Shape& shape, const btVector3& halfExtents) {
    // The cut sets in once the thinnest half extent falls below 0.2: a half extent of 0.05 gets a
    // margin of 0.01.
    const float thinnest = std::min({halfExtents.x(), halfExtents.y(), halfExtents.z()});
    shape.setMargin(std::min(kMargin, 0.2f * thinnest));
}

// The floor applies to the full size, so a half extent can be as small as 0.0005.
BuiltShape box(const ColliderShape& s, const Vec3& scale) {
    const Vec3 half = Vec3(atLeastSmallest(s.size.x * scale.x), atLeastSmallest(s.size.y * scale.y),
                           atLeastSmallest(s.size.z * scale.z)) *
                      0.5f;
    auto shape = std::make_unique<btBoxShape>(toBt(half));
    fitMargin(*shape, toBt(half));
    BuiltShape b;
    b.volume = 8 * half.x * half.y * half.z;
    b.shape = std::move(shape);
    return b;
}

// A sphere cannot be stretched, so the largest axis decides: radius 0.5 under scale (1, 2, 1)
// becomes 1.
BuiltShape sphere(const ColliderShape& s, const Vec3& scale) {
    const float r = atLeastSmallest(s.radius * std::max({scale.x, scale.y, scale.z}));
    BuiltShape b;
    b.shape = std::make_unique<btSphereShape>(r);
    b.volume = 4.0f / 3.0f * kPi * r * r * r;
    return b;
}

BuiltShape capsule(const ColliderShape& s, const Vec3& scale) {
    const auto [r, total] = scaledRound(s, scale);
    // The library measures a capsule between the centres of its caps. Radius 0.5 and total height
    // 2 leave 1 between them; a total of 0.8 is clamped to 0, which is a sphere of radius 0.5.
    const float between = std::max(0.0f, total - 2 * r);
    BuiltShape b;
    switch (s.axis) {
        case Axis::X:
            b.shape = std::make_unique<btCapsuleShapeX>(r, between);
            break;
        case Axis::Y:
            b.shape = std::make_unique<btCapsuleShape>(r, between);
            break;
        case Axis::Z:
            b.shape = std::make_unique<btCapsuleShapeZ>(r, between);
            break;
    }
    b.volume = kPi * r * r * between + 4.0f / 3.0f * kPi * r * r * r;
    return b;
}

BuiltShape cylinder(const ColliderShape& s, const Vec3& scale) {
    const auto [r, h] = scaledRound(s, scale);
    // The library takes half extents here: the radius on both cross axes and half the height along
    // the axis.
    btVector3 half(r, r, r);
    half[axisIndex(s.axis)] = h / 2;
    BuiltShape b;
    switch (s.axis) {
        case Axis::X:
            b.shape = std::make_unique<btCylinderShapeX>(half);
            break;
        case Axis::Y:
            b.shape = std::make_unique<btCylinderShape>(half);
            break;
        case Axis::Z:
            b.shape = std::make_unique<btCylinderShapeZ>(half);
            break;
    }
    // The X and Z variants derive from btCylinderShape, so the cast holds for all three cases.
    fitMargin(static_cast<btCylinderShape&>(*b.shape), half);
    b.volume = kPi * r * r * h;
    return b;
}

// Meshes take the signed scale: a mirrored mesh is a mirrored solid.
BuiltShape convexHull(const MeshShapeData& mesh, const Vec3& scale) {
    auto hull = std::make_unique<btConvexHullShape>();
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vec3& v : mesh.vertices) {
        const Vec3 p = v * scale;
        // Passing false skips the bounds update for each point, which makes the recalcLocalAabb
        // call after the loop necessary.
        hull->addPoint(toBt(p), false);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    hull->setMargin(kHullMargin);
    BuiltShape b;
    // The volume is that of the bounding box, an upper estimate for the hull. The floor keeps a
    // flat mesh above zero: 2 by 3 with no thickness counts as 0.006.
    const Vec3 size = glm::max(hi - lo, Vec3(kSmallest));
    b.volume = size.x * size.y * size.z;
    b.shape = std::move(hull);
    return b;
}

// The engine's front faces wind the other way round from the library's: the library's
// triangle (a, c, b) faces out of the solid. A mirror flips it back.
std::array<std::size_t, 3> libraryOrder(const Vec3& scale) {
    // A negative product means an odd number of mirrored axes. Scale (-1, 1, 1) flips the winding,
    // while (-1, -1, 1) is only a half turn and keeps it.
    if (scale.x * scale.y * scale.z < 0) return {0, 1, 2};
    return {0, 2, 1};
}

BuiltShape triangleMesh(const std::shared_ptr<const MeshShapeData>& data, const Vec3& scale) {
    auto triangles = std::make_unique<btTriangleMesh>(true, false);
    const auto order = libraryOrder(scale);
    const MeshShapeData& mesh = *data;
    // Every full triple is added, even a degenerate one, so the library's triangle number n stays
    // the triple starting at index 3n, which outwardNormal relies on. Leftover indices are
    // ignored: 8 indices make 2 triangles.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        triangles->addTriangle(toBt(mesh.vertices[mesh.indices[i + order[0]]] * scale),
                               toBt(mesh.vertices[mesh.indices[i + order[1]]] * scale),
                               toBt(mesh.vertices[mesh.indices[i + order[2]]] * scale));
    }
    BuiltShape b;
    // With no triangles the result has no shape, so callers have to expect a null one.
    if (triangles->getNumTriangles() == 0) return b;
    b.shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    // The shape keeps a plain pointer to the triangles. Moving the owner leaves their address
    // unchanged.
    b.triangles = std::move(triangles);
    b.mesh = data;
    b.scale = scale;
    b.concave = true;
    return b;
}

BuiltShape heightfield(const std::shared_ptr<const HeightfieldData>& data, const Vec3& scale) {
    const HeightfieldData& h = *data;
    // Split each cell from (x, z) to (x + 1, z + 1), as the terrain mesh does.
    const bool flipQuadEdges = true;
    auto shape = std::make_unique<btHeightfieldTerrainShape>(
        h.width, h.depth, h.heights.data(), h.minHeight, h.maxHeight, 1, flipQuadEdges);
    // The library's grid has cells of size 1, so the cell size comes in through the scaling.
    shape->setLocalScaling(btVector3(h.cellSize * scale.x, scale.y, h.cellSize * scale.z));
    shape->buildAccelerator();
    // For example, origin.x 10, cell size 2 and width 5 put the centre at 10 + 0.5 * 2 * 4 = 14
    // before scale.
    BuiltShape b;
    // The library centres the grid on its own origin and on the middle of the height range;
    // move that centre to where the first sample belongs.
    b.offset = Vec3(h.origin.x + 0.5f * h.cellSize * static_cast<float>(h.width - 1),
                    0.5f * (h.minHeight + h.maxHeight),
                    h.origin.y + 0.5f * h.cellSize * static_cast<float>(h.depth - 1)) *
               scale;
    b.shape = std::move(shape);
    // The library reads the heights in place and does not copy them, so their owner has to stay
    // with the shape.
    b.heights = data;
    b.concave = true;
    return b;
}

}  // namespace

// Kinds that look the same when mirrored are built from the absolute scale. Kind None, or a mesh
// or heightfield kind without its data, gives a result without a shape.
BuiltShape buildShape(const ColliderShape& s, const Vec3& signedScale, const Vec3& center) {
    const Vec3 scale = glm::abs(signedScale);
    BuiltShape b;
    switch (s.kind) {
        case ColliderShape::Kind::None:
            break;
        case ColliderShape::Kind::Box:
            b = box(s, scale);
            break;
        case ColliderShape::Kind::Sphere:
            b = sphere(s, scale);
            break;
        case ColliderShape::Kind::Capsule:
            b = capsule(s, scale);
            break;
        case ColliderShape::Kind::Cylinder:
            b = cylinder(s, scale);
            break;
        case ColliderShape::Kind::ConvexHull:
            if (s.mesh) b = convexHull(*s.mesh, signedScale);
            break;
        case ColliderShape::Kind::TriangleMesh:
            if (s.mesh) b = triangleMesh(s.mesh, signedScale);
            break;
        case ColliderShape::Kind::Heightfield:
            if (s.heightfield) b = heightfield(s.heightfield, scale);
            break;
    }
    // Added rather than assigned, since a heightfield already has an offset. The sign counts here:
    // centre (1, 0, 0) under scale (-2, 1, 1) moves to (-2, 0, 0).
    b.offset += center * signedScale;
    return b;
}

// The normal is in the shape's own scaled space and not of unit length: its length is twice the
// triangle's area. Shapes without a mesh and triangle numbers out of range give zero, which
// callers must check before normalizing. Unscaled corners (0, 0, 0), (1, 0, 0), (0, 0, 1) give (0,
// 1, 0).
Vec3 outwardNormal(const BuiltShape& shape, int triangle) {
    if (!shape.mesh || triangle < 0) return Vec3(0.0f);
    const MeshShapeData& mesh = *shape.mesh;
    const std::size_t first = static_cast<std::size_t>(triangle) * 3;
    if (first + 2 >= mesh.indices.size()) return Vec3(0.0f);
    const auto order = libraryOrder(shape.scale);
    const Vec3 a = mesh.vertices[mesh.indices[first + order[0]]] * shape.scale;
    const Vec3 b = mesh.vertices[mesh.indices[first + order[1]]] * shape.scale;
    const Vec3 c = mesh.vertices[mesh.indices[first + order[2]]] * shape.scale;
    return glm::cross(b - a, c - a);
}

}  // namespace tb::detail
