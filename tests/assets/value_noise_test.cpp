// The tiling noise a picture is made with gives fractalNoise's values exactly, its lattice kept
// or, past the size it keeps, hashed as it goes: the pictures look as they always did.
#include "engine/assets/generated/value_noise.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace tb {
namespace {

struct TilingCase {
    const char* name;
    FractalNoise noise;
};

class TilingNoiseValues : public ::testing::TestWithParam<TilingCase> {};

TEST_P(TilingNoiseValues, AreFractalNoisesBitForBit) {
    const FractalNoise& noise = GetParam().noise;
    const TilingNoise tiling(noise);
    int checked = 0;
    // Inside the first period, past it, below zero, and at cell corners and edges.
    for (float y = -7.0f; y <= 70.0f; y += 0.37f) {
        for (float x = -7.0f; x <= 70.0f; x += 0.53f) {
            const float want = fractalNoise({x, y}, noise);
            const float got = tiling({x, y});
            ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0) << x << ", " << y;
            ++checked;
        }
    }
    for (float corner : {0.0f, 1.0f, 2.0f, 5.5f, 31.0f, 32.0f})
        EXPECT_EQ(tiling({corner, corner}), fractalNoise({corner, corner}, noise));
    EXPECT_GT(checked, 10000);
}

INSTANTIATE_TEST_SUITE_P(
    Noises, TilingNoiseValues,
    ::testing::Values(
        TilingCase{"Square", {.seed = 7, .octaves = 5, .persistence = 0.6f, .period = {6, 6}}},
        TilingCase{"Streaks", {.seed = 3, .octaves = 4, .persistence = 0.55f, .period = {2, 32}}},
        TilingCase{"OneCell", {.seed = 1, .octaves = 3, .persistence = 0.5f, .period = {1, 1}}},
        // The finer octaves are too big to keep and are hashed as they are sampled.
        TilingCase{"TooBigToKeep",
                   {.seed = 9, .octaves = 3, .persistence = 0.5f, .period = {700, 900}}}),
    [](const ::testing::TestParamInfo<TilingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tb
