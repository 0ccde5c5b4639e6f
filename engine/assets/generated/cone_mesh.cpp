#include "engine/assets/generated/cone_mesh.hpp"

#include "engine/assets/generated/mesh_builder.hpp"
#include "engine/assets/generated/parameter_check.hpp"

namespace tb {

MeshData makeCone(float radius, float height, int segments) {
    radius = paramcheck::positive("cone radius", radius);
    height = paramcheck::positive("cone height", height);
    segments = paramcheck::atLeast("cone segments", segments, 3);
    const float top = height * 0.5f;
    // The side leans in by radius over height, so its normal leans up by the same ratio.
    const Vec2 slant = glm::normalize(Vec2{height, radius});
    const meshbuild::LatheRing side[] = {
        {.radius = 0, .y = top, .normal = slant, .v = 0},
        {.radius = radius, .y = -top, .normal = slant, .v = 1},
    };
    MeshData mesh;
    meshbuild::addLathe(mesh, side, segments);
    meshbuild::addCap(mesh, -top, radius, segments, false);
    mesh.recomputeBounds();
    return mesh;
}

}  // namespace tb
