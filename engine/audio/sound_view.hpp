#pragma once
// A read-only look at mono sound samples, as the sound generator produces them. Backends
// convert from here into whatever their device wants, so the samples are only borrowed for the
// duration of the call that receives the view.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/result.hpp"

namespace tb {

enum class SampleFormat { Float32, Int16 };

class SoundView {
public:
    // Float samples are expected in -1..1; louder values are clipped on conversion.
    SoundView(std::span<const float> samples, int sampleRate);
    SoundView(std::span<const std::int16_t> samples, int sampleRate);
    // A sound known by its length alone, for a backend that plays nothing: no bytes, no samples.
    SoundView(std::size_t frames, int sampleRate);

    SampleFormat format() const { return format_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frameCount() const { return frames_; }
    double seconds() const;
    std::span<const std::byte> bytes() const;

    // Empty unless the format is Float32.
    std::span<const float> floatSamples() const;

private:
    SampleFormat format_;
    const void* data_;
    std::size_t frames_;
    int sampleRate_;
};

inline constexpr int kMinSampleRate = 1000;
inline constexpr int kMaxSampleRate = 192000;

// A failure says why the sound cannot be played.
Result<void> checkPlayable(const SoundView& sound);

}  // namespace tb
