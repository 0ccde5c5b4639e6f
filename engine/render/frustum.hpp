#pragma once
// Culling volumes: the six planes of a clip-space transform, tested against boxes.
#include <array>

#include "engine/core/math.hpp"

namespace tb {

struct WorldBox {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
};

// Box around a local box after a model transform.
WorldBox transformBox(const Vec3& localMin, const Vec3& localMax, const Mat4& model);

class Frustum {
public:
    // Planes of everything `worldToClip` maps into GL's clip volume.
    explicit Frustum(const Mat4& worldToClip);
    // False only when the box lies wholly outside one plane (conservative).
    bool intersects(const WorldBox& box) const;

private:
    std::array<Vec4, 6> planes_;  // inside where dot(xyz, p) + w >= 0
};

}  // namespace tb
