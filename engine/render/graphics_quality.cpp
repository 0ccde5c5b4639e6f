/*
 * Maps a quality level to the set of numbers the renderer works with, and converts levels to and
 * from their names. Lookup by name compares against the level-to-name function, so each spelling
 * is kept in one place.
 */
#include "engine/render/graphics_quality.hpp"

namespace tb {

GraphicsProfile graphicsProfile(GraphicsQuality quality) {
    switch (quality) {
        case GraphicsQuality::Low:
            // A render scale of 0.35 draws a 1280x720 window's scene at 448x252.
            return {.shadowMapSize = 0,
                    .shadowTaps = 1,
                    .msaaSamples = 0,
                    .renderScale = 0.35f,
                    .particleShare = 0.5f,
                    .drawDistance = 0.35f,
                    .textureDetail = false,
                    .smoothEffects = false};
        case GraphicsQuality::Medium:
            return {.shadowMapSize = 2048,
                    .shadowTaps = 4,
                    .msaaSamples = 2,
                    .renderScale = 0.75f,
                    .particleShare = 0.75f,
                    .drawDistance = 0.8f};
        case GraphicsQuality::High:
            break;
    }
    // High is the struct's own member defaults. Changing those also changes Medium, which leaves
    // out textureDetail and smoothEffects.
    return {};
}

std::optional<GraphicsQuality> graphicsQualityNamed(std::string_view name) {
    // A level missing from this list would never be found by name.
    for (GraphicsQuality q : {GraphicsQuality::Low, GraphicsQuality::Medium, GraphicsQuality::High})
        if (graphicsQualityName(q) == name) return q;
    return std::nullopt;
}

std::string_view graphicsQualityName(GraphicsQuality quality) {
    switch (quality) {
        case GraphicsQuality::Low:
            return "low";
        case GraphicsQuality::Medium:
            return "medium";
        case GraphicsQuality::High:
            return "high";
    }
    return "high";
}

GraphicsQuality defaultGraphicsQuality() {
#ifdef __EMSCRIPTEN__
    return GraphicsQuality::Medium;
#else
    return GraphicsQuality::High;
#endif
}

}  // namespace tb
