/*
 * Converts between window pixels and canvas units, and works out the factor that relates them.
 * canvasScaleFactor gives the pixels per unit that a CanvasScreen carries, and its conversions
 * divide or multiply by that factor, flipping y against the window height.
 */
#include "engine/ui/ui_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace tb {

std::optional<Vec2> UiSpace::toLocal(Vec2 canvas) const {
    if (scale.x == 0.0f || scale.y == 0.0f) return std::nullopt;
    return (canvas - origin) / scale;
}

Vec2 CanvasScreen::size() const {
    return Vec2(static_cast<float>(window.width), static_cast<float>(window.height)) / scaleFactor;
}

Vec2 CanvasScreen::toCanvas(Vec2 pixel) const {
    return Vec2(pixel.x, static_cast<float>(window.height) - pixel.y) / scaleFactor;
}

Vec2 CanvasScreen::toPixels(Vec2 canvasPoint) const {
    return Vec2(canvasPoint.x * scaleFactor,
                static_cast<float>(window.height) - canvasPoint.y * scaleFactor);
}

PixelRect CanvasScreen::toPixels(const UiBox& canvasBox) const {
    // The flip makes the box's highest canvas y its smallest pixel y: in a 600 pixel high window
    // at factor 2, max.y 100 lands at 400.
    const Vec2 topLeft = toPixels(Vec2(canvasBox.min.x, canvasBox.max.y));
    const Vec2 size = canvasBox.size() * scaleFactor;
    return {topLeft.x, topLeft.y, size.x, size.y};
}

UiPlacement CanvasScreen::rootPlacement() const {
    const Vec2 s = size();
    UiPlacement p;
    p.local = {-0.5f * s, 0.5f * s};
    p.space.origin = 0.5f * s;
    return p;
}

float canvasScaleFactor(Vec2 referenceResolution, float match, PixelSize window) {
    const float refW = std::max(referenceResolution.x, 1.0f);
    const float refH = std::max(referenceResolution.y, 1.0f);
    const float w = static_cast<float>(std::max(window.width, 1));
    const float h = static_cast<float>(std::max(window.height, 1));
    const float m = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.5f;
    // Sizes were raised to at least 1, so both logs are finite. Double the width at the reference
    // height gives logs 1 and 0; match 0.5 then yields about 1.41.
    const float logW = std::log2(w / refW);
    const float logH = std::log2(h / refH);
    return std::exp2(logW + (logH - logW) * m);
}

}  // namespace tb
