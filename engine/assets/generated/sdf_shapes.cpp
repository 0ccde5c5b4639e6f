/*
 * Builds shapes as functions that take a point and return a signed distance. The basic shapes
 * capture their measurements by value, and the combining ones own the shapes they are given, so a
 * result can outlive everything it was made from. Nothing is computed until a point is sampled,
 * and each sample runs through the whole nest of shapes.
 */
#include "engine/assets/generated/sdf_shapes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tb::sdf {

Shape circle(Vec2 centre, float radius) {
    return [=](Vec2 p) { return glm::length(p - centre) - radius; };
}

Shape roundedBox(Vec2 centre, Vec2 halfSize, float cornerRadius) {
    // A radius above the shorter half side would turn the box inside out, so it is capped there.
    // Half sizes must not be negative, as clamp needs its upper limit at or above 0.
    const float r = std::clamp(cornerRadius, 0.0f, std::min(halfSize.x, halfSize.y));
    return [=](Vec2 p) {
        // Measures to a box smaller by r and then takes r off, which rounds the corners. With half
        // size (2, 1) and r 0.5, point (3, 0) gives q = (1.5, -0.5) and a distance of 1.5 - 0.5 =
        // 1.
        const Vec2 q = glm::abs(p - centre) - halfSize + r;
        return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
    };
}

Shape segment(Vec2 a, Vec2 b, float halfThickness) {
    return [=](Vec2 p) {
        const Vec2 ab = b - a, ap = p - a;
        const float len2 = glm::dot(ab, ab);
        // When a and b coincide there is no direction to project on; t stays 0 and the stroke
        // becomes a circle.
        const float t = len2 > 0.0f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::length(ap - ab * t) - halfThickness;
    };
}

Shape polygon(std::vector<Vec2> corners) {
    return [v = std::move(corners)](Vec2 p) {
        if (v.empty()) return std::numeric_limits<float>::max();
        // Distance to the nearest edge, sign from the crossing count of a ray towards +x.
        float nearest = glm::dot(p - v[0], p - v[0]);
        bool inside = false;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            const Vec2 e = v[j] - v[i], w = p - v[i];
            const float len2 = glm::dot(e, e);
            const float t = len2 > 0.0f ? std::clamp(glm::dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
            const Vec2 off = w - e * t;
            nearest = std::min(nearest, glm::dot(off, off));
            // One end of the edge counts as reached and the other does not, so a ray through a
            // shared corner is not counted twice, and level edges never count.
            const bool up = p.y >= v[i].y, down = p.y<v[j].y, left = e.x * w.y> e.y * w.x;
            if ((up && down && left) || (!up && !down && !left)) inside = !inside;
        }
        // Distances stay squared through the loop, so one square root is enough.
        return (inside ? -1.0f : 1.0f) * std::sqrt(nearest);
    };
}

Shape unite(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

Shape unite(std::vector<Shape> shapes) {
    return [s = std::move(shapes)](Vec2 p) {
        // With no shapes this stays at the largest float, so every point is outside.
        float d = std::numeric_limits<float>::max();
        for (const Shape& shape : s)
            d = std::min(d, shape(p));
        return d;
    };
}

Shape subtract(Shape from, Shape cut) {
    // Negating the cut swaps its inside and outside. The sign of the result is right, but near the
    // cut's corners the value can be less than the true distance, which a later grow or outline
    // will pick up.
    return [a = std::move(from), b = std::move(cut)](Vec2 p) { return std::max(a(p), -b(p)); };
}

Shape intersect(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

Shape outline(Shape shape, float halfWidth) {
    return [s = std::move(shape), halfWidth](Vec2 p) { return std::abs(s(p)) - halfWidth; };
}

Shape grow(Shape shape, float amount) {
    return [s = std::move(shape), amount](Vec2 p) { return s(p) - amount; };
}

Shape rotate(Shape shape, float degrees, Vec2 pivot) {
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    // Sampling the unturned shape at the point turned back.
    return [shape = std::move(shape), c, s, pivot](Vec2 p) {
        const Vec2 d = p - pivot;
        // At 90 degrees a point straight above the pivot samples the shape straight to the right
        // of it, so the right side appears on top.
        return shape(pivot + Vec2{c * d.x + s * d.y, -s * d.x + c * d.y});
    };
}

}  // namespace tb::sdf
