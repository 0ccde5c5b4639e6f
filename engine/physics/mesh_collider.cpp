/*
 * Checks and stores a triangle mesh and describes it to the physics as either a hull or a set of
 * triangles. setMesh keeps a shared copy of the data, and shape() hands out that same copy with
 * the kind chosen by the convex flag. Both setters end in shapeChanged, also when a mesh was
 * refused.
 */
#include "engine/physics/mesh_collider.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"

namespace tb {

void MeshCollider::describe(ClassBuilder<MeshCollider>& b) {
    describeCollider(b);
    b.field("convex", &MeshCollider::convex_);
}

void MeshCollider::setConvex(bool convex) {
    convex_ = convex;
    shapeChanged();
}

void MeshCollider::setMesh(std::span<const Vec3> vertices, std::span<const std::uint32_t> indices) {
    const std::string where = "MeshCollider on '" + object().name() + "'";
    // The old mesh goes first, so refused input leaves the collider without a mesh instead of with
    // the previous one.
    mesh_.reset();
    // With 4 vertices, 3 is the last valid index and 4 is already past the end.
    const auto past = std::find_if(indices.begin(), indices.end(),
                                   [&](std::uint32_t i) { return i >= vertices.size(); });
    if (indices.size() % 3 != 0) {
        log::error(where + ": " + std::to_string(indices.size()) +
                   " indices do not make whole triangles; the mesh is not used");
    } else if (past != indices.end()) {
        log::error(where + ": index " + std::to_string(*past) + " is past the " +
                   std::to_string(vertices.size()) + " vertices; the mesh is not used");
    } else {
        auto data = std::make_shared<MeshShapeData>();
        data->vertices.assign(vertices.begin(), vertices.end());
        data->indices.assign(indices.begin(), indices.end());
        mesh_ = std::move(data);
    }
    shapeChanged();
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    if (!mesh_ || mesh_->vertices.empty()) return s;
    s.kind = convex_ ? ColliderShape::Kind::ConvexHull : ColliderShape::Kind::TriangleMesh;
    s.mesh = mesh_;
    return s;
}

}  // namespace tb
