#pragma once
// Seeded value noise: the one source of randomness behind terrain, textures and sound. Integer
// hashing only, so a seed gives the same result on every compiler and standard library.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace tb {

// A new seed derived from `seed` and `salt`, for the parts of one recipe to differ.
std::uint32_t combineSeed(std::uint32_t seed, std::uint32_t salt);

// White noise in [0, 1) for one lattice point.
float latticeHash(std::int32_t x, std::int32_t y, std::uint32_t seed);

// Smooth noise in [0, 1] with one lattice cell per unit. Along an axis whose period is above 0
// it repeats every `period` cells, for textures that tile.
float valueNoise(Vec2 p, std::uint32_t seed, glm::ivec2 period = glm::ivec2{0});

struct FractalNoise {
    std::uint32_t seed = 1;
    int octaves = 4;
    // Weight of each octave relative to the one below it (each octave doubles the frequency).
    float persistence = 0.5f;
    // Repeat after this many cells of the first octave, per axis; 0 never repeats.
    glm::ivec2 period{0};
};

// Sum of octaves, normalised back into [0, 1].
float fractalNoise(Vec2 p, const FractalNoise& noise);

// fractalNoise of a noise that repeats on both axes, each lattice point hashed once when it is
// made: for a picture, which samples every cell many times. The values are fractalNoise's.
class TilingNoise {
public:
    explicit TilingNoise(const FractalNoise& noise);
    float operator()(Vec2 p) const;

private:
    struct Octave {
        std::uint32_t seed = 0;
        std::vector<float> lattice;  // row by row; empty for one hashed as it is sampled
    };
    FractalNoise noise_;
    std::vector<Octave> octaves_;
};

}  // namespace tb
