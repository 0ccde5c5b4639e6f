#pragma once
// One layer of a recipe played once: oscillator, filter, envelope, tremolo and gain.
#include <cstddef>
#include <cstdint>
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

// 44100 or 22050; anything else is reported under `what` and becomes 44100.
int checkedSampleRate(const char* what, int sampleRate);

}  // namespace tb
