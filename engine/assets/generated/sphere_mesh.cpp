/*
 * Traces a half circle from the top pole to the bottom one as a list of rings, then has addLathe
 * sweep it round into a mesh.
 */
#include "engine/assets/generated/sphere_mesh.hpp"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/assets/generated/mesh_builder.hpp"
#include "engine/assets/generated/parameter_check.hpp"

namespace tb {

MeshData makeSphere(float radius, int segments, int rings) {
    radius = paramcheck::positive("sphere radius", radius);
    segments = paramcheck::atLeast("sphere segments", segments, 3);
    rings = paramcheck::atLeast("sphere rings", rings, 2);
    std::vector<meshbuild::LatheRing> profile;
    // Both poles count as rings, so 16 bands need 17 entries.
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / rings;
        const float polar = std::numbers::pi_v<float> * v;
        // The poles are set exactly: the sine of a float pi is not quite 0 and would leave the
        // last ring slightly open.
        const bool pole = r == 0 || r == rings;
        const Vec2 normal{pole ? 0.0f : std::sin(polar),
                          pole ? (r == 0 ? 1.0f : -1.0f) : std::cos(polar)};
        profile.push_back(
            {.radius = radius * normal.x, .y = radius * normal.y, .normal = normal, .v = v});
    }
    MeshData mesh;
    meshbuild::addLathe(mesh, profile, segments);
    mesh.recomputeBounds();
    return mesh;
}

}  // namespace tb
