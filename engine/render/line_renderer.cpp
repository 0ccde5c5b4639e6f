/*
 * Submits the line as a strip of world-space points, whichever space its positions are kept in.
 */
#include "engine/render/line_renderer.hpp"

namespace tb {

void LineRenderer::describe(ClassBuilder<LineRenderer>& b) {
    b.field("positions", &LineRenderer::positions)
        .field("width", &LineRenderer::width)
        .field("color", &LineRenderer::color)
        .field("useWorldSpace", &LineRenderer::useWorldSpace);
}

void LineRenderer::contribute(RenderSystem& system) {
    // One segment needs two points, so a shorter list submits nothing.
    if (positions.size() < 2) return;
    LineStrip line;
    line.width = width;
    line.color = color;
    if (useWorldSpace) {
        line.points = positions;
    } else {
        // The stored positions stay local and are converted on each call, so the line follows its
        // object.
        line.points.reserve(positions.size());
        for (const Vec3& p : positions)
            line.points.push_back(transform().transformPoint(p));
    }
    system.collecting().lines.push_back(std::move(line));
}

}  // namespace tb
