#include "engine/assets/generated/value_noise.hpp"

#include <cmath>

namespace tb {
namespace {

std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

int wrap(int i, int period) {
    if (period <= 0) return i;
    const int r = i % period;
    return r < 0 ? r + period : r;
}

float fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

}  // namespace

std::uint32_t combineSeed(std::uint32_t seed, std::uint32_t salt) {
    return mix(seed ^ mix(salt + 0x632be5abu));
}

float latticeHash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    const std::uint32_t h = mix(static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                                mix(static_cast<std::uint32_t>(y) * 0xd8163841u ^ mix(seed)));
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

float valueNoise(Vec2 p, std::uint32_t seed, glm::ivec2 period) {
    const float fx = std::floor(p.x), fy = std::floor(p.y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = fade(p.x - fx), ty = fade(p.y - fy);
    const auto corner = [&](int dx, int dy) {
        return latticeHash(wrap(x0 + dx, period.x), wrap(y0 + dy, period.y), seed);
    };
    const float top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * tx;
    const float bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * tx;
    return top + (bottom - top) * ty;
}

float fractalNoise(Vec2 p, const FractalNoise& noise) {
    float sum = 0.0f, weight = 0.0f, amplitude = 1.0f, frequency = 1.0f;
    glm::ivec2 period = noise.period;
    for (int octave = 0; octave < noise.octaves; ++octave) {
        sum += amplitude * valueNoise(p * frequency, noise.seed + 0x9e3779b9u * octave, period);
        weight += amplitude;
        amplitude *= noise.persistence;
        frequency *= 2.0f;
        period *= 2;
    }
    return weight > 0.0f ? sum / weight : 0.5f;
}

}  // namespace tb
