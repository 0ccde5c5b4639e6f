/*
 * Converts between byte and float colours and gives bounds-checked access to a picture's pixels.
 * Painting goes through blend, which reads a pixel, mixes in float and rounds back to bytes, so
 * each layer painted is rounded once.
 */
#include "engine/assets/generated/image.hpp"

#include <algorithm>
#include <cmath>

namespace tb {
namespace {

// Clamps first, so out-of-range channels saturate instead of wrapping; 0.5 becomes 127.5 and
// rounds to 128.
std::uint8_t toByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Rgba8 toRgba8(const Color& colour) {
    return {toByte(colour.r), toByte(colour.g), toByte(colour.b), toByte(colour.a)};
}

Color toColor(Rgba8 pixel) {
    return {pixel.r / 255.0f, pixel.g / 255.0f, pixel.b / 255.0f, pixel.a / 255.0f};
}

Rgba8 lerp(Rgba8 a, Rgba8 b, float t) {
    const auto channel = [t](std::uint8_t x, std::uint8_t y) {
        // The bytes promote to int, so y - x may be negative when fading down.
        return toByte((x + (y - x) * std::clamp(t, 0.0f, 1.0f)) / 255.0f);
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

Image::Image(int w, int h, Rgba8 fill)
    : width(std::max(w, 0)),
      height(std::max(h, 0)),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

Rgba8 Image::at(int x, int y) const {
    if (empty()) return {};
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return pixels[static_cast<std::size_t>(y) * width + x];
}

void Image::set(int x, int y, Rgba8 pixel) {
    if (contains(x, y)) pixels[static_cast<std::size_t>(y) * width + x] = pixel;
}

void Image::blend(int x, int y, Rgba8 colour, float coverage) {
    // Written as a negated comparison so that a NaN coverage is rejected too.
    if (!contains(x, y) || !(coverage > 0.0f)) return;
    const Color src = toColor(colour);
    const Color dst = toColor(at(x, y));
    const float a = src.a * std::min(coverage, 1.0f);
    const float outA = a + dst.a * (1.0f - a);
    if (outA <= 0.0f) return;
    // Weights each colour by its alpha, then divides by outA to return to straight alpha; the
    // check above keeps that divisor positive.
    const auto over = [&](float s, float d) { return (s * a + d * dst.a * (1.0f - a)) / outA; };
    set(x, y, toRgba8({over(src.r, dst.r), over(src.g, dst.g), over(src.b, dst.b), outA}));
}

// A view into pixels, valid only until that vector is reallocated or destroyed.
std::span<const std::uint8_t> Image::bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size() * sizeof(Rgba8)};
}

}  // namespace tb
