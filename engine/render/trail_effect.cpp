/*
 * Records the object's position on each tick and hands the surviving points to the frame as one
 * LineStrip. frameTick ages, drops and adds points; contribute only reads them, deriving width and
 * colour from each point's age.
 */
#include "engine/render/trail_effect.hpp"

#include <algorithm>

namespace tb {
namespace {

Color mixed(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

void TrailEffect::describe(ClassBuilder<TrailEffect>& b) {
    b.field("lifetime", &TrailEffect::lifetime)
        .field("startWidth", &TrailEffect::startWidth)
        .field("endWidth", &TrailEffect::endWidth)
        .field("startColor", &TrailEffect::startColor)
        .field("endColor", &TrailEffect::endColor);
}

void TrailEffect::OnEnable() {
    // Old points must go, or the ribbon would stretch from where the object was before it was
    // switched off.
    points_.clear();
    points_.push_front({transform().position(), 0.0f});
}

void TrailEffect::frameTick(float dt) {
    if (dt <= 0.0f) return;
    for (Point& p : points_)
        p.age += dt;
    // Ages grow towards the back, so testing the last point is enough.
    while (!points_.empty() && points_.back().age >= lifetime)
        points_.pop_back();
    points_.push_front({transform().position(), 0.0f});
}

void TrailEffect::contribute(RenderSystem& system) {
    if (points_.size() < 2) return;
    LineStrip line;
    line.points.reserve(points_.size());
    line.widths.reserve(points_.size());
    line.colors.reserve(points_.size());
    const float span = std::max(lifetime, 1e-6f);
    for (const Point& p : points_) {
        // With the default widths and lifetime, age 0.1 gives t 0.25 and width 0.3.
        const float t = std::clamp(p.age / span, 0.0f, 1.0f);
        line.points.push_back(p.position);
        line.widths.push_back(startWidth + (endWidth - startWidth) * t);
        line.colors.push_back(mixed(startColor, endColor, t));
    }
    system.collecting().lines.push_back(std::move(line));
}

}  // namespace tb
