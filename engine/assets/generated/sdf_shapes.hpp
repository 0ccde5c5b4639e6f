#pragma once
// 2D shapes as signed distance functions: negative inside, positive outside, in the units of
// the point. Sprites are painted from them with antialiased edges (sprite_canvas.hpp).
#include <functional>
#include <vector>

#include "engine/core/math.hpp"

namespace tb::sdf {

using Shape = std::function<float(Vec2)>;

Shape circle(Vec2 centre, float radius);
// halfSize is measured to the straight edges; corners are rounded by cornerRadius.
Shape roundedBox(Vec2 centre, Vec2 halfSize, float cornerRadius = 0.0f);
// A stroke from a to b with round ends.
Shape segment(Vec2 a, Vec2 b, float halfThickness);
// Any simple polygon, corners in either order.
Shape polygon(std::vector<Vec2> corners);

Shape unite(Shape a, Shape b);
Shape unite(std::vector<Shape> shapes);
Shape subtract(Shape from, Shape cut);
Shape intersect(Shape a, Shape b);
// The band within halfWidth of the shape's edge (a ring from a circle).
Shape outline(Shape shape, float halfWidth);
// Grows the shape by `amount` (shrinks it when negative).
Shape grow(Shape shape, float amount);
// Turned counter-clockwise by `degrees` about `pivot`, in a frame with y up.
Shape rotate(Shape shape, float degrees, Vec2 pivot = Vec2{0.0f});

}  // namespace tb::sdf
