/*
 * Wraps borrowed samples, or just a length, behind one untyped pointer and a format tag; the
 * accessors cast back by that tag, and checkPlayable() uses them to reject sounds unfit to play.
 */
#include "engine/audio/sound_view.hpp"

#include <cmath>

namespace tb {

SoundView::SoundView(std::span<const float> samples, int sampleRate)
    : format_(SampleFormat::Float32),
      data_(samples.data()),
      frames_(samples.size()),
      sampleRate_(sampleRate) {}

SoundView::SoundView(std::span<const std::int16_t> samples, int sampleRate)
    : format_(SampleFormat::Int16),
      data_(samples.data()),
      frames_(samples.size()),
      sampleRate_(sampleRate) {}

// With data_ null, bytes() and floatSamples() return empty spans while frameCount() and seconds()
// still work.
SoundView::SoundView(std::size_t frames, int sampleRate)
    : format_(SampleFormat::Float32), data_(nullptr), frames_(frames), sampleRate_(sampleRate) {}

// 22050 frames at 44100 Hz give 0.5; a rate of 0 or below gives 0 instead of a division by zero.
double SoundView::seconds() const {
    return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0.0;
}

std::span<const std::byte> SoundView::bytes() const {
    if (!data_) return {};
    const std::size_t sampleSize =
        format_ == SampleFormat::Float32 ? sizeof(float) : sizeof(std::int16_t);
    return {static_cast<const std::byte*>(data_), frames_ * sampleSize};
}

std::span<const float> SoundView::floatSamples() const {
    if (format_ != SampleFormat::Float32 || !data_) return {};
    return {static_cast<const float*>(data_), frames_};
}

Result<void> checkPlayable(const SoundView& sound) {
    if (sound.sampleRate() < kMinSampleRate || sound.sampleRate() > kMaxSampleRate) {
        return fail("sample rate " + std::to_string(sound.sampleRate()) + " Hz is outside " +
                    std::to_string(kMinSampleRate) + ".." + std::to_string(kMaxSampleRate) + " Hz");
    }
    if (sound.frameCount() == 0) return fail("it has no samples");
    // Empty for Int16 samples, which cannot be NaN or infinite, and for a length-only view, so the
    // loop then checks nothing.
    const std::span<const float> samples = sound.floatSamples();
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (!std::isfinite(samples[i]))
            return fail("sample " + std::to_string(i) + " is not a finite number");
    }
    return {};
}

}  // namespace tb
