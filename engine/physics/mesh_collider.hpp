#pragma once
// A collider from a triangle mesh. Convex: the mesh's convex hull, usable on any body. Not convex:
// the triangles themselves, for static scenery and kinematic bodies only (a moving body of
// loose triangles is taken as its hull, with a warning). Rays that start inside the mesh pass
// through it, as they meet only the backs of its faces.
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
