/*
 * Fills images from code: flat colour, checks, stripes, fractal noise and camouflage. Each painter
 * starts from solidTexture, which checks the size, and then reads width and height back from the
 * image rather than from its arguments. The noise painters give the noise a period equal to their
 * cell counts, so the pattern repeats across the image's edges. The look functions only fill in a
 * recipe for noiseTexture to paint.
 */
#include "engine/assets/generated/textures.hpp"

#include <algorithm>

#include "engine/assets/generated/parameter_check.hpp"
#include "engine/assets/generated/value_noise.hpp"

namespace tb {

Image solidTexture(int width, int height, Rgba8 colour) {
    return Image(paramcheck::atLeast("texture width", width, 1),
                 paramcheck::atLeast("texture height", height, 1), colour);
}

Image checkerTexture(int width, int height, int cells, Rgba8 first, Rgba8 second) {
    Image image = solidTexture(width, height, first);
    cells = paramcheck::atLeast("checker cells", cells, 1);
    // Cells are square and sized by the shorter side: 64 by 32 with 8 cells gives 4-pixel cells,
    // 16 of them along the longer side. The floor of 1 prevents a division by zero when there are
    // more cells than pixels.
    const int cellSize = std::max(1, std::min(image.width, image.height) / cells);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if ((x / cellSize + y / cellSize) % 2) image.set(x, y, second);
    return image;
}

Image stripesTexture(int width, int height, int bands, Rgba8 dark, Rgba8 light) {
    Image image = solidTexture(width, height, dark);
    const int w = image.width;
    // More bands than pixels cannot be drawn.
    bands = std::min(paramcheck::atLeast("stripe bands", bands, 1), w);
    // In units of 1 / (2 * width) of a band pair, a pixel spans 2 * bands and a pair 2 * width,
    // its light half being [width, 2 * width). Integers only, so every period is identical.
    const long pair = 2L * w, span = 2L * bands;
    // Returns the share of a pixel that lies in a light half, which softens edges that fall inside
    // a pixel. Width 8 with 3 bands gives pair 16 and span 6; pixel 1 covers [6, 12), of which 4
    // units are light, so the result is 2/3.
    const auto lightCover = [&](long start) {
        long covered = 0;
        // A pixel starts inside the first pair and spans at most one pair, so it can reach the
        // next pair's light half but no further.
        for (long lightStart : {long{w}, pair + w}) {
            const long lo = std::max(start, lightStart),
                       hi = std::min(start + span, lightStart + w);
            covered += std::max(0L, hi - lo);
        }
        return static_cast<float>(covered) / static_cast<float>(span);
    };
    for (int x = 0; x < w; ++x) {
        const Rgba8 colour = lerp(dark, light, lightCover((2L * x * bands) % pair));
        for (int y = 0; y < image.height; ++y)
            image.set(x, y, colour);
    }
    return image;
}

Image noiseTexture(int width, int height, const NoiseTexture& recipe) {
    Image image = solidTexture(width, height, recipe.low);
    const glm::ivec2 cells{paramcheck::atLeast("noise cells across", recipe.cells.x, 1),
                           paramcheck::atLeast("noise cells along", recipe.cells.y, 1)};
    const TilingNoise fractal(
        FractalNoise{.seed = recipe.seed,
                     .octaves = paramcheck::atLeast("noise octaves", recipe.octaves, 1),
                     .persistence = recipe.persistence,
                     .period = cells});
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Pixel centres mapped onto the noise cells: 64 pixels over 8 cells run from 0.0625 to
            // 7.9375, half a pixel short of the wrap at both ends.
            const Vec2 p{(x + 0.5f) * cells.x / image.width, (y + 0.5f) * cells.y / image.height};
            // Hashed per pixel rather than per cell, with an altered seed so that it does not
            // reuse the fractal's.
            const float speckle =
                (latticeHash(x, y, recipe.seed ^ 0x5bd1e995u) - 0.5f) * recipe.grain;
            image.set(x, y, lerp(recipe.low, recipe.high, fractal(p) + speckle));
        }
    }
    return image;
}

Image camouflageTexture(int width, int height, const Camouflage& recipe) {
    Image image = solidTexture(width, height, {255, 255, 255, 255});
    const glm::ivec2 cells{paramcheck::atLeast("camouflage cells across", recipe.cells.x, 1),
                           paramcheck::atLeast("camouflage cells along", recipe.cells.y, 1)};
    const TilingNoise fractal(
        FractalNoise{.seed = recipe.seed, .octaves = 3, .persistence = 0.5f, .period = cells});
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Vec2 p{(x + 0.5f) * cells.x / image.width, (y + 0.5f) * cells.y / image.height};
            const float n = fractal(p);
            const float grain = (latticeHash(x, y, recipe.seed ^ 0x9e3779b9u) - 0.5f) * 0.06f;
            // Tested from the lowest threshold up: below 0.42 is dark, 0.42 up to 0.56 is mid, and
            // the rest is white.
            Rgba8 tone = n < 0.42f   ? recipe.dark
                         : n < 0.56f ? recipe.mid
                                     : Rgba8{255, 255, 255, 255};
            // Grain only darkens: negative values are cut to 0 and leave the tone as it is.
            image.set(x, y, lerp(tone, Rgba8{0, 0, 0, 255}, std::max(grain, 0.0f)));
        }
    }
    return image;
}

NoiseTexture grassLook(std::uint32_t seed) {
    return {.seed = seed,
            .cells = {8, 8},
            .octaves = 5,
            .persistence = 0.55f,
            .low = {52, 92, 38, 255},
            .high = {118, 160, 66, 255},
            .grain = 0.25f};
}

NoiseTexture dirtLook(std::uint32_t seed) {
    return {.seed = seed,
            .cells = {6, 6},
            .octaves = 5,
            .persistence = 0.6f,
            .low = {92, 68, 44, 255},
            .high = {150, 118, 80, 255},
            .grain = 0.3f};
}

// Finer than the grass and dirt looks, with 12 cells each way and the strongest grain, in pale
// near-grey tones.
NoiseTexture groundDetailLook(std::uint32_t seed) {
    return {.seed = seed,
            .cells = {12, 12},
            .octaves = 5,
            .persistence = 0.62f,
            .low = {150, 148, 140, 255},
            .high = {255, 255, 250, 255},
            .grain = 0.45f};
}

NoiseTexture metalLook(std::uint32_t seed) {
    // Many cells along v and few across u: streaks running along u, like brushed plate.
    return {.seed = seed,
            .cells = {2, 32},
            .octaves = 3,
            .persistence = 0.5f,
            .low = {118, 124, 130, 255},
            .high = {170, 176, 182, 255},
            .grain = 0.12f};
}

}  // namespace tb
