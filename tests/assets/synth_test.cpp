/*
 * Renders small synthetic recipes and measures the samples, so each property of the synthesizer is
 * tested by its effect on the signal. tone() gives a plain one-layer recipe, and a test changes
 * only the fields it is about before calling renderSound. Pitch is read from zero crossings,
 * loudness from the peak or the RMS level. Tolerances of a few crossings allow for cycles cut off
 * at the ends of a range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>

#include "engine/assets/generated/synth.hpp"
#include "engine/core/log.hpp"

namespace tb {
namespace {

SoundRecipe tone(Waveform wave, float frequency, float seconds, int sampleRate = 44100) {
    Layer layer;
    layer.wave = wave;
    layer.frequency = frequency;
    // No attack, decay or release and full sustain: the level is constant from the first sample to
    // the last, so measurements see the waveform alone.
    layer.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    SoundRecipe recipe;
    recipe.sampleRate = sampleRate;
    recipe.duration = seconds;
    recipe.layers = {layer};
    return recipe;
}

// Sign changes of the signal about its mean, between two sample indices.
int zeroCrossings(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    // The default end is SIZE_MAX, which this cuts to the real length. The range must hold at
    // least one sample, because the mean divides by its size.
    to = std::min(to, s.size());
    const float mean = std::accumulate(s.begin() + from, s.begin() + to, 0.0f) / (to - from);
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        crossings += (s[i - 1] - mean < 0.0f) != (s[i] - mean < 0.0f);
    return crossings;
}

// The end is not cut to the signal, so toSeconds must not exceed the duration of the sound.
float peakIn(const std::vector<float>& s, float fromSeconds, float toSeconds, int rate) {
    float peak = 0.0f;
    for (auto i = static_cast<std::size_t>(fromSeconds * rate);
         i < static_cast<std::size_t>(toSeconds * rate); ++i)
        peak = std::max(peak, std::abs(s[i]));
    return peak;
}

float rms(const std::vector<float>& s) {
    return std::sqrt(std::inner_product(s.begin(), s.end(), s.begin(), 0.0f) / s.size());
}

TEST(Synth, SampleCountFollowsDurationAndRate) {
    EXPECT_EQ(renderSound(tone(Waveform::Sine, 440, 0.5f)).samples.size(), 22050u);
    const SoundData low = renderSound(tone(Waveform::Sine, 440, 0.5f, 22050));
    EXPECT_EQ(low.samples.size(), 11025u);
    EXPECT_FLOAT_EQ(low.duration(), 0.5f);
    // The capture has to exist before the 32000 Hz render, whose rate is not supported: the sound
    // comes out at 44100 and a message is logged.
    LogCapture log;
    EXPECT_EQ(renderSound(tone(Waveform::Sine, 440, 0.1f, 48000)).samples.size(), 4800u);
    EXPECT_EQ(renderSound(tone(Waveform::Sine, 440, 0.1f, 32000)).sampleRate, 44100);
    EXPECT_TRUE(log.contains("sound sample rate 32000 is not 44100, 48000 or 22050"));
}

TEST(Synth, EveryWaveformPlaysItsFrequency) {
    for (Waveform wave : {Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle}) {
        const SoundData s = renderSound(tone(wave, 440.0f, 1.0f));
        EXPECT_NEAR(zeroCrossings(s.samples), 880, 2) << "waveform " << static_cast<int>(wave);
    }
}

TEST(Synth, PitchGlidesExponentially) {
    SoundRecipe sweep = tone(Waveform::Sine, 200.0f, 1.0f);
    sweep.layers[0].frequencyEnd = 800.0f;
    const std::vector<float> s = renderSound(sweep).samples;
    // Cycles of an exponential glide: (f1 - f0) / ln(f1 / f0).
    EXPECT_NEAR(zeroCrossings(s), 2.0 * 600.0 / std::log(4.0), 3);
    // Compares the first and the last 0.1 s, 4410 samples each. With the rise from 200 to 800 Hz
    // that is roughly 43 crossings against 149; the total count alone would be the same for a
    // falling glide.
    EXPECT_LT(zeroCrossings(s, 0, 4410), zeroCrossings(s, 39690)) << "rising, not falling";
}

TEST(Synth, EnvelopeRisesHoldsAndReachesZeroAtTheEnd) {
    SoundRecipe shaped = tone(Waveform::Sine, 1000.0f, 1.0f);
    // Attack 0.1 s, decay 0.1 s to a level of 0.5, release over the last 0.2 s. The sustain
    // therefore runs from 0.2 s to 0.8 s, and at 0.9 s the level has halved to 0.25.
    shaped.layers[0].envelope = {0.1f, 0.1f, 0.5f, 0.2f};
    const std::vector<float> s = renderSound(shaped).samples;
    EXPECT_LT(std::abs(s[0]), 1e-6f);
    // The rise has reached 0.25 to 0.3 in this window. At 1000 Hz a cycle takes 1 ms, so even
    // windows this short contain a full swing.
    EXPECT_NEAR(peakIn(s, 0.025f, 0.03f, 44100), 0.28f, 0.03f) << "a quarter of the way up";
    EXPECT_NEAR(peakIn(s, 0.095f, 0.105f, 44100), 1.0f, 0.01f);
    EXPECT_NEAR(peakIn(s, 0.4f, 0.5f, 44100), 0.5f, 0.01f) << "sustained";
    EXPECT_NEAR(peakIn(s, 0.899f, 0.901f, 44100), 0.25f, 0.01f) << "half way through the release";
    EXPECT_NEAR(s.back(), 0.0f, 1e-6f);
}

TEST(Synth, LayersStartLateAndStopEarly) {
    SoundRecipe blip = tone(Waveform::Square, 300.0f, 0.5f);
    // The layer sounds from 0.2 s to 0.3 s. The silent windows end and begin 1 ms away from those
    // edges and must be exactly zero.
    blip.layers[0].start = 0.2f;
    blip.layers[0].length = 0.1f;
    const std::vector<float> s = renderSound(blip).samples;
    EXPECT_EQ(peakIn(s, 0.0f, 0.199f, 44100), 0.0f);
    EXPECT_GT(peakIn(s, 0.21f, 0.29f, 44100), 0.9f);
    EXPECT_EQ(peakIn(s, 0.301f, 0.5f, 44100), 0.0f);
}

TEST(Synth, FiltersTakeAwayTheirSide) {
    SoundRecipe noise = tone(Waveform::Noise, 1e9f, 0.5f);
    // Each filter is judged against the same recipe without it, so the limits do not depend on the
    // absolute level of the source.
    const float open = rms(renderSound(noise).samples);
    noise.layers[0].filter = {FilterKind::LowPass, 300.0f};
    EXPECT_LT(rms(renderSound(noise).samples), 0.25f * open);

    SoundRecipe hum = tone(Waveform::Sine, 60.0f, 0.5f);
    const float unfiltered = rms(renderSound(hum).samples);
    hum.layers[0].filter = {FilterKind::HighPass, 2000.0f};
    EXPECT_LT(rms(renderSound(hum).samples), 0.1f * unfiltered);
}

TEST(Synth, PeakScalesTheMixAndNothingLeavesTheRange) {
    SoundRecipe loud = tone(Waveform::Square, 200.0f, 0.2f);
    // Passing an element of the vector to its own push_back is allowed, even when the vector has
    // to grow.
    loud.layers.push_back(loud.layers[0]);
    loud.layers.push_back(loud.layers[0]);
    const std::vector<float> clipped = renderSound(loud).samples;
    // Without a peak set, the sum of three equal layers is held at exactly 1.0. With a peak of 0.5
    // the mix is scaled so that its largest sample lands there.
    EXPECT_EQ(*std::max_element(clipped.begin(), clipped.end()), 1.0f);
    loud.peak = 0.5f;
    const std::vector<float> scaled = renderSound(loud).samples;
    EXPECT_NEAR(peakIn(scaled, 0.0f, 0.2f, 44100), 0.5f, 1e-6f);
}

TEST(Synth, SameSeedSameSamplesOtherSeedOtherNoise) {
    SoundRecipe crackle = tone(Waveform::Noise, 3000.0f, 0.3f);
    crackle.seed = 12;
    const SoundData a = renderSound(crackle);
    // Equal seeds must give exactly equal samples. The next seed, 13, must already give different
    // noise.
    EXPECT_EQ(a.samples, renderSound(crackle).samples);
    crackle.seed = 13;
    EXPECT_NE(a.samples, renderSound(crackle).samples);
}

// The jump from the last sample back to the first is no bigger than a step inside the sound.
void expectSeamless(const SoundData& sound) {
    const std::vector<float>& s = sound.samples;
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i)
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
}

TEST(Synth, LoopingSoundsJoinEndToStart) {
    // A 330 Hz sine does not fit 0.25 s whole, filtered noise never repeats by itself.
    SoundRecipe hum = tone(Waveform::Sine, 330.0f, 0.25f);
    Layer air;
    air.wave = Waveform::Noise;
    air.frequency = 1e9f;
    air.gain = 0.3f;
    air.filter = {FilterKind::LowPass, 500.0f};
    hum.layers.push_back(air);
    hum.loop = true;
    const SoundData loop = renderSound(hum);
    EXPECT_TRUE(loop.loop);
    EXPECT_EQ(loop.samples.size(), 11025u);
    expectSeamless(loop);
    // The tone was rounded to whole cycles: 82 or 83 in 0.25 s.
    hum.layers.pop_back();
    // 330 Hz for 0.25 s is 82.5 cycles. Rounded to 82 or 83 they give 164 or 166 crossings, and
    // both lie within 165 plus or minus 2. The noise layer was removed first because it would add
    // crossings of its own.
    EXPECT_NEAR(zeroCrossings(renderSound(hum).samples), 165, 2);
}

TEST(SoundData, Pcm16UsesTheFullRangeAndClamps) {
    SoundData sound;
    sound.samples = {0.0f, 1.0f, -1.0f, 2.0f, 0.5f};
    // The scale is 32767 on both sides, so -1 becomes -32767 and not -32768. 2.0 is clamped, and
    // 0.5 gives 16383.5, which rounds to 16384.
    EXPECT_EQ(sound.toPcm16(), (std::vector<std::int16_t>{0, 32767, -32767, 32767, 16384}));
}

}  // namespace
}  // namespace tb
