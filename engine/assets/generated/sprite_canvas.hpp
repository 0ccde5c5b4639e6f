#pragma once
// Paints signed-distance shapes into an image with antialiased edges: a pixel is covered by the
// part of it that lies inside the shape, estimated from the distance at its centre.
#include "engine/assets/generated/image.hpp"
#include "engine/assets/generated/sdf_shapes.hpp"

namespace tb {

// A transparent canvas whose colour channels already hold `colour`, so filtered edges fade
// to that colour rather than to black.
Image blankSprite(int width, int height, Rgba8 colour);

// Shape given in pixels: x right, y down, the image's top-left corner at (0, 0).
void paintPixels(Image& image, const sdf::Shape& shape, Rgba8 colour);

// Shape given in the icon square: x right, y up, from -1 to 1 across the image's shorter side,
// centred in the image.
void paintIcon(Image& image, const sdf::Shape& shape, Rgba8 colour);

}  // namespace tb
