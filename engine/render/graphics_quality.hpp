#pragma once
// How much of the look a device can afford: the player's graphics setting and what each level
// costs the renderer and the effects. A plain value: the app picks it (a command-line flag, the
// settings screen) and hands it to the renderer.
#include <optional>
#include <string_view>

namespace tb {

enum class GraphicsQuality { Low, Medium, High };

struct GraphicsProfile {
    // 0 draws no shadows (nor the pass that casts them).
    int shadowMapSize = 2048;
    // Shadow-map lookups per pixel, each filtered over 2x2 texels by the hardware: 1 gives a
    // hard edge a texel wide, 9 a soft edge three texels wide.
    int shadowTaps = 9;
    // Samples per pixel of the solid scene; 0 or 1 draws it without multisampling.
    int msaaSamples = 4;
    // The 3D scene is drawn at this share of the window's width and height and stretched to
    // it; the overlay always gets the full size.
    float renderScale = 1.0f;
    // Share of the particles an effect throws that are drawn.
    float particleShare = 1.0f;
    // Share of the camera's far distance within which things are drawn (and fog closes in).
    float drawDistance = 1.0f;
    // Textures that fade their detail with distance (the ground's) show it up close; without,
    // they show their average colour only.
    bool textureDetail = true;
    // Effects and transparent things antialiased like the solid scene: drawn into its
    // multisampled target, with edges softened over a pixel and thin ribbons held a pixel and
    // a half wide (fainter instead of thinner).
    bool smoothEffects = true;
    bool operator==(const GraphicsProfile&) const = default;
};

GraphicsProfile graphicsProfile(GraphicsQuality quality);

// "low", "medium", "high"; nothing for any other word.
std::optional<GraphicsQuality> graphicsQualityNamed(std::string_view name);
std::string_view graphicsQualityName(GraphicsQuality quality);

// What a device gets before the player chooses: high on a desktop, medium in a browser.
GraphicsQuality defaultGraphicsQuality();

}  // namespace tb
