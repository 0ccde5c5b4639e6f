#pragma once
// CPU-side RGBA8 pictures: textures and UI sprites as the generators paint them and the renderer
// uploads them. Straight (not premultiplied) alpha; row 0 is the top row.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.hpp"

namespace tb {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};
static_assert(sizeof(Rgba8) == 4, "pixels are uploaded as tightly packed bytes");

Rgba8 toRgba8(const Color& colour);
Color toColor(Rgba8 pixel);
// Linear blend from a (t = 0) to b (t = 1), channel by channel.
Rgba8 lerp(Rgba8 a, Rgba8 b, float t);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba8> pixels;

    Image() = default;
    // Sizes below zero count as zero.
    Image(int width, int height, Rgba8 fill = {});

    bool empty() const { return pixels.empty(); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Coordinates outside the image read the nearest edge pixel (transparent if empty); writes
    // outside are ignored.
    Rgba8 at(int x, int y) const;
    void set(int x, int y, Rgba8 pixel);
    // Paints `colour` over the pixel as if it covered `coverage` (0..1) of it.
    void blend(int x, int y, Rgba8 colour, float coverage);
    // The pixels as bytes, r g b a, row after row.
    std::span<const std::uint8_t> bytes() const;
};

}  // namespace tb
