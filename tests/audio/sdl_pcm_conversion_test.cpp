/*
 * Checks the conversion of sounds into the raw bytes an SDL device takes: rate, sample format and
 * channel count. Constant signals make the expected values easy to work out for whole conversions
 * by convertForDevice(). DeviceConversion does the same work in steps: start(), convert() until it
 * reports true, then take(). Its result is compared byte for byte with the whole conversion.
 */
#include "engine/audio/sdl_pcm_conversion.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace tb {
namespace {

// Copies the bytes into properly typed samples, which avoids reading them through a cast pointer.
// The result must hold a value, so callers assert that first.
template <class T>
std::vector<T> samplesOf(const Result<std::vector<std::uint8_t>>& pcm) {
    std::vector<T> out(pcm->size() / sizeof(T));
    std::memcpy(out.data(), pcm->data(), out.size() * sizeof(T));
    return out;
}

TEST(SdlPcmConversion, MonoFloatBecomesStereoInt16AtTheDeviceRate) {
    const std::vector<float> half(2205, 0.5f);
    const Result<std::vector<std::uint8_t>> pcm =
        convertForDevice(SoundView(half, 22050), {44100, AUDIO_S16SYS, 2});
    ASSERT_TRUE(pcm) << pcm.error();
    // Twice the frames, two channels of two bytes each: the whole clip, tail included.
    EXPECT_EQ(pcm->size(), 2205u * 2 * 2 * 2);
    const std::vector<std::int16_t> out = samplesOf<std::int16_t>(pcm);
    // Samples of the two channels alternate, and the odd step of 97 lands on both. Half of full
    // scale is 16384, with some slack for the resampler.
    for (std::size_t i = 0; i < out.size(); i += 97)
        EXPECT_NEAR(out[i], 16384, 40) << i;
}

// -8192 / 32768 = -0.25. Rate and channel count stay the same, so 1000 samples must come out, with
// both ends intact.
TEST(SdlPcmConversion, Int16SourceAndFloatDevice) {
    const std::vector<std::int16_t> quarter(1000, -8192);
    const Result<std::vector<std::uint8_t>> pcm =
        convertForDevice(SoundView(quarter, 48000), {48000, AUDIO_F32SYS, 1});
    ASSERT_TRUE(pcm) << pcm.error();
    const std::vector<float> out = samplesOf<float>(pcm);
    ASSERT_EQ(out.size(), 1000u);
    EXPECT_NEAR(out.front(), -0.25f, 1e-3f);
    EXPECT_NEAR(out.back(), -0.25f, 1e-3f);
}

// Four times full scale must stick at the largest 16-bit value; a plain integer conversion could
// wrap or flip the sign.
TEST(SdlPcmConversion, LoudSamplesAreClipped) {
    const std::vector<float> loud(100, 4.0f);
    const Result<std::vector<std::uint8_t>> pcm =
        convertForDevice(SoundView(loud, 44100), {44100, AUDIO_S16SYS, 1});
    ASSERT_TRUE(pcm) << pcm.error();
    for (std::int16_t s : samplesOf<std::int16_t>(pcm))
        EXPECT_EQ(s, 32767);
}

// A long piece converted a part at a time gives the bytes of the whole conversion: the parts
// join without a click or a lost frame, the tail included, whatever the rates and part size.
struct PartsCase {
    const char* name;
    int soundRate;
    SampleFormat samples;
    DeviceFormat device;
    std::size_t framesPerPart;
    int parts;  // a resampled sound is converted whole at the first
};

class SdlPcmConversionInParts : public ::testing::TestWithParam<PartsCase> {};

TEST_P(SdlPcmConversionInParts, EqualsTheWholeConversion) {
    const PartsCase& c = GetParam();
    // A rising tone: a seam between parts or a shifted frame changes the bytes.
    std::vector<float> tone(30011);
    std::vector<std::int16_t> tone16(tone.size());
    for (std::size_t i = 0; i < tone.size(); ++i) {
        // The factor 0.8 keeps the peak near 26213 after scaling, so the cast to 16 bits cannot
        // overflow.
        tone[i] = 0.8f * std::sin(0.001f * static_cast<float>(i * i) / 30.0f);
        tone16[i] = static_cast<std::int16_t>(tone[i] * 32767.0f);
    }
    const SoundView sound = c.samples == SampleFormat::Float32 ? SoundView(tone, c.soundRate)
                                                               : SoundView(tone16, c.soundRate);
    const Result<std::vector<std::uint8_t>> whole = convertForDevice(sound, c.device);
    ASSERT_TRUE(whole) << whole.error();

    Result<DeviceConversion> conversion = DeviceConversion::start(sound, c.device);
    ASSERT_TRUE(conversion) << conversion.error();
    int parts = 0;
    Result<bool> done = false;
    // One call more than expected is allowed, so a conversion that is too slow ends with a wrong
    // count rather than looping on. An error ends the loop as well and is reported below.
    while (done && !*done && parts <= c.parts) {
        done = conversion->convert(sound, c.framesPerPart);
        ++parts;
    }
    ASSERT_TRUE(done) << done.error();
    EXPECT_TRUE(*done);
    EXPECT_EQ(parts, c.parts);
    // take() is called on an rvalue: the bytes are handed over and the conversion is finished
    // with.
    const std::vector<std::uint8_t> inParts = std::move(*conversion).take();
    ASSERT_EQ(inParts.size(), whole->size());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both long byte vectors.
    EXPECT_TRUE(inParts == *whole);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, SdlPcmConversionInParts,
    ::testing::Values(
        PartsCase{"StereoInt16", 44100, SampleFormat::Float32, {44100, AUDIO_S16SYS, 2}, 4096, 8},
        PartsCase{
            "OddPartsToFloat", 48000, SampleFormat::Float32, {48000, AUDIO_F32SYS, 2}, 1001, 30},
        PartsCase{"FromInt16", 22050, SampleFormat::Int16, {22050, AUDIO_S16SYS, 1}, 777, 39},
        PartsCase{"Resampled", 44100, SampleFormat::Float32, {48000, AUDIO_S16SYS, 2}, 4096, 1},
        PartsCase{"OnePart", 44100, SampleFormat::Float32, {44100, AUDIO_S16SYS, 2}, 1 << 20, 1}),
    [](const ::testing::TestParamInfo<PartsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tb
