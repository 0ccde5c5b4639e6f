#pragma once
// Procedural textures. All of them tile: the right edge continues into the left one and the
// bottom into the top.
#include <cstdint>

#include "engine/assets/generated/image.hpp"

namespace tb {

Image solidTexture(int width, int height, Rgba8 colour);

// `cells` squares across the shorter side, starting with `first` at the top-left.
Image checkerTexture(int width, int height, int cells, Rgba8 first, Rgba8 second);

// Bands across u, constant along v: `bands` dark and light pairs over the width. The track
// belts scroll this along u. Band edges are antialiased.
Image stripesTexture(int width, int height, int bands, Rgba8 dark, Rgba8 light);

struct NoiseTexture {
    std::uint32_t seed = 1;
    // Noise cells across u and along v; unequal counts stretch the pattern (brushed metal).
    glm::ivec2 cells{8, 8};
    int octaves = 4;
    float persistence = 0.5f;
    Rgba8 low{0, 0, 0, 255};
    Rgba8 high{255, 255, 255, 255};
    // Per-pixel speckle added on top, as a fraction of the low-to-high range.
    float grain = 0.1f;
};

Image noiseTexture(int width, int height, const NoiseTexture& recipe);

// Paint blotches in three tones (full, mid, dark) as a multiplier over a model's own colours:
// the noise's value picks the tone, so the blotches have hard, wavy edges.
struct Camouflage {
    std::uint32_t seed = 1;
    glm::ivec2 cells{3, 3};
    Rgba8 mid{200, 200, 190, 255};
    Rgba8 dark{140, 140, 130, 255};
};

Image camouflageTexture(int width, int height, const Camouflage& recipe);

// The ground and armour looks of the game, as noise textures.
NoiseTexture grassLook(std::uint32_t seed = 1);
NoiseTexture dirtLook(std::uint32_t seed = 2);
NoiseTexture metalLook(std::uint32_t seed = 3);
// Near-grey grain the ground's own colours are multiplied by up close: clods, tufts and
// pebbles, close to white on average so the colours painted by height and slope hold.
NoiseTexture groundDetailLook(std::uint32_t seed = 4);

}  // namespace tb
