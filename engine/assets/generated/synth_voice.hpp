#pragma once
// One layer of a recipe played once: oscillator, filter, envelope, tremolo and gain.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/assets/generated/synth_recipe.hpp"

namespace tb {

struct VoiceSettings {
    int sampleRate = 44100;
    std::size_t samples = 0;
    // Seconds from the start to the beginning of the release.
    float hold = 0.0f;
    // Multiplies the layer's frequencies: the note's pitch when a sequencer plays it.
    float pitchScale = 1.0f;
    // No envelope and no glides: a looping sound's endless tone.
    bool steady = false;
    std::uint32_t seed = 1;
};

std::vector<float> renderVoice(const Layer& layer, const VoiceSettings& settings);

// Gain, then when peak > 0 the scale that makes the loudest sample reach it, then [-1, 1].
void applyMaster(std::vector<float>& samples, float gain, float peak);

// applyMaster a few samples at a time, for a long piece made between frames: the gain and the
// loudest sample in a first pass, the scale in a second. The samples come out the same.
class Mastering {
public:
    Mastering(float gain, float peak) : gain_(gain), peak_(peak) {}
    // Masters up to `count` more samples of `samples` (the same ones every call); true once
    // both passes are over.
    bool run(std::span<float> samples, std::size_t count);

private:
    float gain_;
    float peak_;
    float loudest_ = 0.0f;
    float scale_ = 1.0f;
    bool scaling_ = false;  // the second pass
    bool done_ = false;
    std::size_t at_ = 0;
};

// The rates sounds are made at: 44100, 48000 (the usual rate of a phone's or a browser's sound
// device, so what is made for it needs no resampling) and 22050.
bool isSynthRate(int sampleRate);
// The rate when it is one of those; anything else is reported under `what` and becomes 44100.
int checkedSampleRate(const char* what, int sampleRate);

}  // namespace tb
