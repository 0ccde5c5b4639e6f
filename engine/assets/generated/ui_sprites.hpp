#pragma once
// The game's UI sprites, painted at start-up from vector recipes. Icons are square, drawn in
// white unless a colour is given, so the UI can tint them; the coin and the bomb carry their
// own colours. Directions are in degrees counter-clockwise on screen, 0 pointing right.
#include "engine/assets/generated/image.hpp"

namespace tb {

inline constexpr Rgba8 kSpriteWhite{255, 255, 255, 255};

struct RoundedRectStyle {
    int width = 256;
    int height = 96;
    float cornerRadius = 24.0f;
    Rgba8 fill{255, 255, 255, 255};
    Rgba8 border{0, 0, 0, 255};
    // Pixels, inside the outer edge; 0 draws no border.
    float borderWidth = 4.0f;
};
// Panels and button backgrounds: the shape fills the whole image.
Image roundedRectSprite(const RoundedRectStyle& style);

// Touching the image's edges.
Image circleSprite(int diameter, Rgba8 colour = kSpriteWhite);
Image ringSprite(int diameter, float thickness, Rgba8 colour = kSpriteWhite);

// Drive buttons and carousel arrows.
Image arrowSprite(int size, float degrees, Rgba8 colour = kSpriteWhite);
Image chevronSprite(int size, float degrees, Rgba8 colour = kSpriteWhite);
Image triangleSprite(int size, float degrees, Rgba8 colour = kSpriteWhite);

Image plusSprite(int size, Rgba8 colour = kSpriteWhite);
Image minusSprite(int size, Rgba8 colour = kSpriteWhite);

// The reload button shows the vehicle it switches to: a tank from the side, a jet from above.
Image tankIcon(int size, Rgba8 colour = kSpriteWhite);
Image jetIcon(int size, Rgba8 colour = kSpriteWhite);
// A gun sight: a ring, four ticks pointing in and a dot (the fire button).
Image crosshairIcon(int size, Rgba8 colour = kSpriteWhite);

Image coinIcon(int size);
Image bombIcon(int size);

Image speakerIcon(int size, bool on, Rgba8 colour = kSpriteWhite);
Image musicIcon(int size, bool on, Rgba8 colour = kSpriteWhite);

}  // namespace tb
