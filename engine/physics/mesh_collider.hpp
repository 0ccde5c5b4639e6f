#pragma once
// A collider from a triangle mesh. Convex: the mesh's convex hull, usable on any body. Not convex:
// the triangles themselves, for static scenery only (under a body they are taken as their hull,
// with a warning). Faces count from the front only, so rays that start inside a closed mesh
// pass through it.
#include <cstdint>
#include <memory>
#include <span>

#include "engine/physics/collider.hpp"

namespace tb {

class MeshCollider : public ComponentOf<MeshCollider, Collider> {
public:
    static void describe(ClassBuilder<MeshCollider>& b);

    bool convex() const { return convex_; }
    void setConvex(bool convex);

    // The mesh in the object's space; indices three per triangle. Copies share the data.
    // An index past the vertices drops the mesh with an error naming the object.
    void setMesh(std::span<const Vec3> vertices, std::span<const std::uint32_t> indices);
    const std::shared_ptr<const MeshShapeData>& mesh() const { return mesh_; }

    ColliderShape shape() const override;

private:
    bool convex_ = false;
    std::shared_ptr<const MeshShapeData> mesh_;
};

}  // namespace tb
