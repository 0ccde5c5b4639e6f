/*
 * Derives six normalised planes from a clip matrix and tests axis-aligned boxes against them;
 * transformBox makes such a box from local bounds and a model matrix.
 */
#include "engine/render/frustum.hpp"

#include <cmath>

namespace tb {

WorldBox transformBox(const Vec3& localMin, const Vec3& localMax, const Mat4& model) {
    // Centre and extent form: the world extent is |M| applied to the local extent.
    const Vec3 centre = (localMin + localMax) * 0.5f;
    const Vec3 extent = (localMax - localMin) * 0.5f;
    const Vec3 worldCentre = Vec3(model * Vec4(centre, 1.0f));
    Vec3 worldExtent(0.0f);
    for (int col = 0; col < 3; ++col) {
        // A unit cube turned 45 degrees about one axis grows from half extent 0.5 to about 0.707
        // along the other two.
        worldExtent += glm::abs(Vec3(model[col])) * extent[col];
    }
    return {worldCentre - worldExtent, worldCentre + worldExtent};
}

Frustum::Frustum(const Mat4& m) {
    // GLM stores columns, so each row is gathered across all four.
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // Clip space keeps -w <= x <= w, so x + w >= 0 gives row3 + row0; the other five follow
    // likewise.
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& p : planes_) {
        const float length = glm::length(Vec3(p));
        if (length > 0.0f) p /= length;
    }
}

bool Frustum::intersects(const WorldBox& box) const {
    for (const Vec4& p : planes_) {
        // The box corner furthest along the plane normal.
        const Vec3 far(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                       p.z >= 0 ? box.max.z : box.min.z);
        // If even this corner is behind the plane, the whole box is.
        if (glm::dot(Vec3(p), far) + p.w < 0.0f) return false;
    }
    return true;
}

}  // namespace tb
