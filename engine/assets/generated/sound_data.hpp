#pragma once
// Synthesised sound as the audio backend takes it: mono samples in [-1, 1].
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tb {

struct SoundData {
    int sampleRate = 44100;
    std::vector<float> samples;
    // Meant to play on repeat: the last sample runs smoothly into the first.
    bool loop = false;

    float duration() const;
    std::vector<std::int16_t> toPcm16() const;
};

// How long a sound lasts, worked out from its recipe without making its samples: all a device
// that plays nothing needs to know.
struct SoundLength {
    int sampleRate = 44100;
    std::size_t frames = 0;
    bool loop = false;
};

}  // namespace tb
