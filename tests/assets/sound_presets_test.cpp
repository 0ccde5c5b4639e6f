/*
 * Renders the game's sound and music presets and checks properties that a listener would notice:
 * level, range, clean ends, seamless loops and repeatability. presetCases() puts effects and music
 * into one table of functions, so the Preset tests treat both alike and branch only on whether a
 * sound loops. The Music tests take the music recipes alone and compare stretches of the rendered
 * piece with its opening.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>

#include "engine/assets/generated/music_presets.hpp"
#include "engine/assets/generated/sequencer.hpp"
#include "engine/assets/generated/sound_presets.hpp"
#include "engine/assets/generated/synth.hpp"

namespace tb {
namespace {

// Rendering and measuring are kept as functions, so building the table makes no samples. The
// duration is a plain value, worked out from the recipe when the case is added.
struct PresetCase {
    std::string name;
    std::function<SoundData()> render;
    std::function<SoundLength()> length;
    float duration;
    bool loops;
};

// GoogleTest finds this overload by the argument's type and prints the name for a parameter
// instead of its raw bytes.
void PrintTo(const PresetCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<PresetCase> presetCases() {
    std::vector<PresetCase> cases;
    // The inner lambdas copy the recipe pointer, because they are called long after this function
    // has returned.
    const auto addSound = [&](std::string name, SoundRecipe (*recipe)(), bool loops) {
        cases.push_back({std::move(name), [recipe] { return renderSound(recipe()); },
                         [recipe] { return soundLength(recipe()); }, recipe().duration, loops});
    };
    addSound("tank_engine", sounds::tankEngine, true);
    addSound("cannon_shot", sounds::cannonShot, false);
    addSound("explosion", sounds::explosion, false);
    addSound("tower_gun_shot", sounds::towerGunShot, false);
    addSound("jet_engine", sounds::jetEngine, true);
    addSound("button_click", sounds::buttonClick, false);
    addSound("coin", sounds::coin, false);
    addSound("portal_chime", sounds::portalChime, false);
    addSound("tank_death", sounds::tankDeath, false);
    const auto addMusic = [&](std::string name, MusicRecipe (*recipe)()) {
        cases.push_back({std::move(name), [recipe] { return renderMusic(recipe()); },
                         [recipe] { return musicLength(recipe()); }, musicDuration(recipe()),
                         true});
    };
    addMusic("menu_music", music::menu);
    addMusic("game_music", music::game);
    return cases;
}

class Preset : public ::testing::TestWithParam<PresetCase> {};

TEST_P(Preset, IsAudibleThroughoutAndInRange) {
    const SoundData s = GetParam().render();
    EXPECT_EQ(s.loop, GetParam().loops);
    EXPECT_NEAR(s.duration(), GetParam().duration, 1e-3f);
    for (float v : s.samples)
        ASSERT_TRUE(std::isfinite(v) && std::abs(v) <= 1.0f);
    // The first fifth of a one-shot and every fifth of a loop carry sound.
    const std::size_t fifth = s.samples.size() / 5;
    // A one-shot may fade away after its first fifth, so only part 0 is checked for it, while a
    // loop must carry sound in all five parts.
    for (std::size_t part = 0; part < (GetParam().loops ? 5u : 1u); ++part) {
        const auto begin = s.samples.begin() + part * fifth;
        // The inner product of the range with itself is the sum of squares. Divided by the count
        // it is the mean square, and its root on the next line is the RMS level that has to exceed
        // 0.02.
        const float energy = std::inner_product(begin, begin + fifth, begin, 0.0f) / fifth;
        EXPECT_GT(std::sqrt(energy), 0.02f) << "fifth " << part;
    }
}

TEST_P(Preset, OneShotsFadeOutAndLoopsJoinSeamlessly) {
    const SoundData s = GetParam().render();
    const std::vector<float>& v = s.samples;
    if (!GetParam().loops) {
        EXPECT_LT(std::abs(v.front()), 0.05f) << "starts without a click";
        // The last ten samples must be nearly zero. The unsigned subtraction needs a sound of at
        // least ten samples.
        for (std::size_t i = v.size() - 10; i < v.size(); ++i)
            EXPECT_LT(std::abs(v[i]), 1e-3f);
        return;
    }
    // The largest step between neighbours is the yardstick: if the jump from the last sample to
    // the first is no bigger, the join does not stand out from the signal's own movement.
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < v.size(); ++i)
        largestStep = std::max(largestStep, std::abs(v[i] - v[i - 1]));
    EXPECT_LE(std::abs(v.front() - v.back()), largestStep);
}

TEST_P(Preset, SameRecipeSameSamples) {
    // Both calls build the recipe and render it from scratch, and the vectors must match exactly,
    // so state left over from one render would show up here.
    EXPECT_EQ(GetParam().render().samples, GetParam().render().samples);
}

// A silent device is told the length alone; it must be the length of the samples it skipped.
TEST_P(Preset, LengthWithoutSamplesIsTheRenderedLength) {
    const SoundData s = GetParam().render();
    const SoundLength length = GetParam().length();
    EXPECT_EQ(length.frames, s.samples.size());
    EXPECT_EQ(length.sampleRate, s.sampleRate);
    EXPECT_EQ(length.loop, s.loop);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Game, Preset, ::testing::ValuesIn(presetCases()),
                         [](const auto& info) { return info.param.name; });

struct MusicCase {
    const char* name;
    MusicRecipe (*recipe)();
};

class Music : public ::testing::TestWithParam<MusicCase> {};

// A player hears the music for minutes on end: no stretch of four bars comes back note for note
// within the first minute, so the piece does not repeat before it.
TEST_P(Music, RunsAMinuteBeforeItRepeats) {
    const MusicRecipe recipe = GetParam().recipe();
    EXPECT_GE(musicDuration(recipe), 60.0f);
    const SoundData s = renderMusic(recipe);
    // Four bars of four beats are 16 beats. At a tempo of 120, for example, that is 8 s, or 352800
    // samples at 44100.
    const auto block = static_cast<std::size_t>(16.0f * 60.0f / recipe.tempo * s.sampleRate);
    const auto at = [&](std::size_t start, std::size_t i) { return s.samples[start + i]; };
    // Block 0 is the reference, so the comparison starts with the second block. It stops at one
    // minute, or earlier when no whole block is left, so at() stays inside the samples.
    for (std::size_t start = block; start + block <= s.samples.size() &&
                                    start < static_cast<std::size_t>(60.0f * s.sampleRate);
         start += block) {
        double difference = 0.0;
        double energy = 0.0;
        for (std::size_t i = 0; i < block; ++i) {
            difference += (at(0, i) - at(start, i)) * (at(0, i) - at(start, i));
            energy += at(0, i) * at(0, i);
        }
        // The squared difference is measured against the energy of the opening, which makes the
        // limit independent of loudness. An exact repeat gives 0.
        EXPECT_GT(difference / energy, 0.05) << "four bars from " << start / s.sampleRate << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Game, Music,
                         ::testing::Values(MusicCase{"menu", music::menu},
                                           MusicCase{"game", music::game}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tb
