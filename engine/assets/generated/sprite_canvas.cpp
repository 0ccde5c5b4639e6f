/*
 * Samples a shape's distance at each pixel centre and blends the colour in by the resulting
 * coverage; icons go through the same path after a change of coordinates.
 */
#include "engine/assets/generated/sprite_canvas.hpp"

#include <algorithm>

namespace tb {

Image blankSprite(int width, int height, Rgba8 colour) {
    colour.a = 0;
    return Image(std::max(width, 1), std::max(height, 1), colour);
}

void paintPixels(Image& image, const sdf::Shape& shape, Rgba8 colour) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float distance = shape(Vec2{x + 0.5f, y + 0.5f});
            // An edge through the centre gives 0.5; half a pixel inside gives 1, half a pixel
            // outside 0.
            image.blend(x, y, colour, std::clamp(0.5f - distance, 0.0f, 1.0f));
        }
    }
}

void paintIcon(Image& image, const sdf::Shape& shape, Rgba8 colour) {
    const float scale = std::min(image.width, image.height) * 0.5f;
    const Vec2 centre{image.width * 0.5f, image.height * 0.5f};
    paintPixels(
        image,
        [&](Vec2 p) {
            // Flips y and scales the distance back to pixels, so the soft edge stays one pixel
            // wide at any icon size.
            return shape(Vec2{p.x - centre.x, centre.y - p.y} / scale) * scale;
        },
        colour);
}

}  // namespace tb
