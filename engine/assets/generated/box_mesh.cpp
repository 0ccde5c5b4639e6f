/*
 * Builds a box face by face from a table of outward and up directions, deriving each face's
 * position and extent from the checked size.
 */
#include "engine/assets/generated/box_mesh.hpp"

#include "engine/assets/generated/mesh_builder.hpp"
#include "engine/assets/generated/parameter_check.hpp"

namespace tb {

MeshData makeBox(Vec3 size) {
    size = {paramcheck::positive("box width", size.x), paramcheck::positive("box height", size.y),
            paramcheck::positive("box length", size.z)};
    struct Face {
        Vec3 outward, up;
    };
    // Top and bottom read upright when the viewer faces forward.
    const Face faces[] = {
        {{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},
        {{0, -1, 0}, {0, 0, 1}}, {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}},
    };
    MeshData mesh;
    for (const Face& f : faces) {
        const Vec3 right = glm::cross(f.outward, f.up);
        // The direction picks one component of size; abs serves those that point down an axis. For
        // size (2, 3, 4) the +x face has depth 2, centre (1, 0, 0) and extent (4, 3).
        const float depth = glm::dot(glm::abs(f.outward), size);
        const Vec2 extent{glm::dot(glm::abs(right), size), glm::dot(f.up, size)};
        meshbuild::addFlatFace(mesh, f.outward * (depth * 0.5f), f.outward, f.up, extent, 1, 1);
    }
    mesh.recomputeBounds();
    return mesh;
}

}  // namespace tb
