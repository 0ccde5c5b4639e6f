/*
 * Moves the size and the cell counts into range, has the mesh builder lay one subdivided face, and
 * then measures its bounds.
 */
#include "engine/assets/generated/plane_mesh.hpp"

#include "engine/assets/generated/mesh_builder.hpp"
#include "engine/assets/generated/parameter_check.hpp"

namespace tb {

MeshData makePlane(Vec2 size, int columns, int rows, float uvRepeat) {
    size = {paramcheck::positive("plane width", size.x),
            paramcheck::positive("plane length", size.y)};
    columns = paramcheck::atLeast("plane columns", columns, 1);
    rows = paramcheck::atLeast("plane rows", rows, 1);
    MeshData mesh;
    meshbuild::addFlatFace(mesh, Vec3{0.0f}, {0, 1, 0}, {0, 0, 1}, size, columns, rows, uvRepeat);
    // Must come after the face is added, since the bounds are taken from the mesh's contents.
    mesh.recomputeBounds();
    return mesh;
}

}  // namespace tb
