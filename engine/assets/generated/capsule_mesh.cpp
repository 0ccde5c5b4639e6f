/*
 * Describes a capsule as a list of rings from the top pole to the bottom one, which addLathe turns
 * into a mesh. The straight body needs no rings of its own: it is the band between the two
 * equators.
 */
#include "engine/assets/generated/capsule_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/assets/generated/mesh_builder.hpp"
#include "engine/assets/generated/parameter_check.hpp"

namespace tb {

MeshData makeCapsule(float radius, float height, int segments, int capRings) {
    radius = paramcheck::positive("capsule radius", radius);
    height = std::max(paramcheck::positive("capsule height", height), 2.0f * radius);
    segments = paramcheck::atLeast("capsule segments", segments, 3);
    capRings = paramcheck::atLeast("capsule cap rings", capRings, 1);
    // Never negative, and exactly 0 once the height was raised to two radii, which the equality
    // test below relies on.
    const float halfBody = height * 0.5f - radius;
    // v follows the distance along the profile, so the texture is not squashed on the caps.
    const float quarterArc = std::numbers::pi_v<float> * 0.5f * radius;
    const float profileLength = 2.0f * quarterArc + 2.0f * halfBody;
    std::vector<meshbuild::LatheRing> profile;
    const auto addHalf = [&](bool upper) {
        for (int r = 0; r <= capRings; ++r) {
            if (!upper && r == 0 && halfBody == 0.0f) continue;  // the two equators coincide
            const float t = static_cast<float>(r) / capRings;
            const float polar = std::numbers::pi_v<float> * 0.5f * (upper ? t : 1.0f + t);
            // Poles get exact values, because the sine of a rounded pi is not quite 0 and would
            // leave a tiny hole.
            const bool pole = upper ? r == 0 : r == capRings;
            const Vec2 normal{pole ? 0.0f : std::sin(polar),
                              pole ? (upper ? 1.0f : -1.0f) : std::cos(polar)};
            // With the default sizes the equators lie at v = 0.785 / 2.571 = 0.31 and 1.785 /
            // 2.571 = 0.69.
            const float along = upper ? quarterArc * t : quarterArc * (1.0f + t) + 2.0f * halfBody;
            profile.push_back({.radius = radius * normal.x,
                               .y = radius * normal.y + (upper ? halfBody : -halfBody),
                               .normal = normal,
                               .v = along / profileLength});
        }
    };
    addHalf(true);
    addHalf(false);
    MeshData mesh;
    meshbuild::addLathe(mesh, profile, segments);
    mesh.recomputeBounds();
    return mesh;
}

}  // namespace tb
