#pragma once
// Turns a collider's geometry into the physics library's shape. Private to engine/physics.
#include <memory>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btStridingMeshInterface.h>

#include "engine/physics/collider_shape.hpp"

namespace tb::detail {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;  // null when there is nothing to collide with
    std::unique_ptr<btStridingMeshInterface> triangles;  // owned by triangle mesh shapes
    std::shared_ptr<const HeightfieldData> heights;      // read by heightfield shapes
    std::shared_ptr<const MeshShapeData> mesh;           // the triangles of a triangle mesh
    Vec3 scale{1.0f};                                    // the scale the shape was built with
    Vec3 offset{0.0f};  // the shape's origin in its object's space, scale applied
    float volume = 0;
    bool concave = false;  // triangles or heights: static use only
};

// `scale` is the object's world scale; `center` the collider's offset before scale.
BuiltShape buildShape(const ColliderShape& shape, const Vec3& scale, const Vec3& center);

// The outward normal of a triangle mesh's triangle in the shape's own space (not unit length).
Vec3 outwardNormal(const BuiltShape& shape, int triangle);

// The outward normal of a triangle mesh's triangle in the shape's own space (not unit length).
Vec3 outwardNormal(const BuiltShape& shape, int triangle);

}  // namespace tb::detail
