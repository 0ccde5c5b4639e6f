#include "engine/audio/sdl_pcm_conversion.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace tb {
namespace {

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
    for (std::size_t i = 0; i < out.size(); i += 97)
        EXPECT_NEAR(out[i], 16384, 40) << i;
}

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

TEST(SdlPcmConversion, LoudSamplesAreClipped) {
    const std::vector<float> loud(100, 4.0f);
    const Result<std::vector<std::uint8_t>> pcm =
        convertForDevice(SoundView(loud, 44100), {44100, AUDIO_S16SYS, 1});
    ASSERT_TRUE(pcm) << pcm.error();
    for (std::int16_t s : samplesOf<std::int16_t>(pcm))
        EXPECT_EQ(s, 32767);
}

}  // namespace
}  // namespace tb
