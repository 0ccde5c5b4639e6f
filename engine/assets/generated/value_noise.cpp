/*
 * Produces repeatable value noise by hashing integer lattice points and blending smoothly between
 * them, with several octaves summed for detail. fractalNoise hashes the lattice at each sample,
 * while TilingNoise hashes it once in its constructor and then looks values up. Both use the same
 * octave seeds, wrapping and summing code, so they have to be changed together to keep agreeing.
 */
#include "engine/assets/generated/value_noise.hpp"

#include <cmath>

namespace tb {
namespace {

// Each step is reversible on 32 bits, so different inputs keep different results. Zero maps to
// zero.
std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

int wrap(int i, int period) {
    // Most look-ups fall inside the period already, and a division costs more than the test.
    if (period <= 0 || (i >= 0 && i < period)) return i;
    // The remainder takes the sign of i, so -1 with period 8 gives -1 and is moved up to 7. A
    // period of zero or less means no wrapping.
    const int r = i % period;
    return r < 0 ? r + period : r;
}

float fade(float t) {
    // The curve is flat at 0 and 1, so neighbouring cells join without visible creases.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Smooth noise at `p` from the lattice values `corner(x, y)` around it.
template <class Corner>
float smoothNoise(Vec2 p, const Corner& corner) {
    // Floor, unlike a plain cast, also works below zero: -0.25 belongs to cell -1 with a fraction
    // of 0.75.
    const float fx = std::floor(p.x), fy = std::floor(p.y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = fade(p.x - fx), ty = fade(p.y - fy);
    const float c00 = corner(x0, y0), c10 = corner(x0 + 1, y0);
    const float c01 = corner(x0, y0 + 1), c11 = corner(x0 + 1, y0 + 1);
    const float top = c00 + (c10 - c00) * tx;
    const float bottom = c01 + (c11 - c01) * tx;
    return top + (bottom - top) * ty;
}

std::uint32_t octaveSeed(const FractalNoise& noise, int octave) {
    return noise.seed + 0x9e3779b9u * static_cast<std::uint32_t>(octave);
}

// The octaves of `noise` summed and normalised, `octaveAt(octave, period, q)` giving each.
template <class Octave>
float sumOctaves(Vec2 p, const FractalNoise& noise, const Octave& octaveAt) {
    float sum = 0.0f, weight = 0.0f, amplitude = 1.0f, frequency = 1.0f;
    glm::ivec2 period = noise.period;
    for (int octave = 0; octave < noise.octaves; ++octave) {
        sum += amplitude * octaveAt(octave, period, p * frequency);
        weight += amplitude;
        amplitude *= noise.persistence;
        frequency *= 2.0f;
        // The period doubles along with the frequency, so the octaves repeat over the same
        // distance. With period 8, p = 8 in the second octave samples 16, which wraps to 0.
        period *= 2;
    }
    // Dividing by the summed amplitudes keeps the range of a single octave. With no octaves the
    // result is the middle value.
    return weight > 0.0f ? sum / weight : 0.5f;
}

// Past this many lattice points an octave is hashed as it is sampled instead of kept.
constexpr long long kMaxKeptLattice = 1 << 20;

}  // namespace

std::uint32_t combineSeed(std::uint32_t seed, std::uint32_t salt) {
    // The constant keeps a salt of 0 from mixing to 0, which would leave the seed unaltered by the
    // salt.
    return mix(seed ^ mix(salt + 0x632be5abu));
}

float latticeHash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    const std::uint32_t h = mix(static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                                mix(static_cast<std::uint32_t>(y) * 0xd8163841u ^ mix(seed)));
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

float valueNoise(Vec2 p, std::uint32_t seed, glm::ivec2 period) {
    return smoothNoise(
        p, [&](int x, int y) { return latticeHash(wrap(x, period.x), wrap(y, period.y), seed); });
}

float fractalNoise(Vec2 p, const FractalNoise& noise) {
    return sumOctaves(p, noise, [&](int octave, glm::ivec2 period, Vec2 q) {
        return valueNoise(q, octaveSeed(noise, octave), period);
    });
}

TilingNoise::TilingNoise(const FractalNoise& noise) : noise_(noise) {
    glm::ivec2 period = noise.period;
    for (int octave = 0; octave < noise.octaves; ++octave) {
        Octave& kept = octaves_.emplace_back();
        kept.seed = octaveSeed(noise, octave);
        // Widened before multiplying, since the product of two large periods can overflow an int.
        const long long points = static_cast<long long>(period.x) * period.y;
        // A lattice left empty here tells operator() to hash instead.
        if (period.x > 0 && period.y > 0 && points <= kMaxKeptLattice) {
            kept.lattice.reserve(static_cast<std::size_t>(points));
            for (int y = 0; y < period.y; ++y)
                for (int x = 0; x < period.x; ++x)
                    kept.lattice.push_back(latticeHash(x, y, kept.seed));
        }
        period *= 2;
    }
}

float TilingNoise::operator()(Vec2 p) const {
    return sumOctaves(p, noise_, [&](int octave, glm::ivec2 period, Vec2 q) {
        const Octave& kept = octaves_[static_cast<std::size_t>(octave)];
        if (kept.lattice.empty()) return valueNoise(q, kept.seed, period);
        return smoothNoise(q, [&](int x, int y) {
            // Rows are stored one after another, in the order the constructor filled them.
            // Wrapping keeps the index inside the table.
            return kept.lattice[static_cast<std::size_t>(wrap(y, period.y)) *
                                    static_cast<std::size_t>(period.x) +
                                static_cast<std::size_t>(wrap(x, period.x))];
        });
    });
}

}  // namespace tb
