/*
 * Builds a cylinder from a side of two rings and two caps added separately, after checking the
 * sizes.
 */
#include "engine/assets/generated/cylinder_mesh.hpp"

#include "engine/assets/generated/mesh_builder.hpp"
#include "engine/assets/generated/parameter_check.hpp"

namespace tb {

MeshData makeCylinder(float radius, float height, int segments) {
    radius = paramcheck::positive("cylinder radius", radius);
    height = paramcheck::positive("cylinder height", height);
    segments = paramcheck::atLeast("cylinder segments", segments, 3);
    const float top = height * 0.5f;
    // Both normals point straight out, so the side is shaded as upright and the caps do not bend
    // its light at the rims.
    const meshbuild::LatheRing side[] = {
        {.radius = radius, .y = top, .normal = {1, 0}, .v = 0},
        {.radius = radius, .y = -top, .normal = {1, 0}, .v = 1},
    };
    MeshData mesh;
    meshbuild::addLathe(mesh, side, segments);
    meshbuild::addCap(mesh, top, radius, segments, true);
    meshbuild::addCap(mesh, -top, radius, segments, false);
    // Comes last, so that the bounds take in the caps as well as the side.
    mesh.recomputeBounds();
    return mesh;
}

}  // namespace tb
