#pragma once
// Sound recipes: plain values, so authored data can describe a sound as well as code can.
// A sound is a mix of layers; each layer is one oscillator shaped by an envelope and a filter.
#include <cstdint>
#include <optional>
#include <vector>

namespace tb {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

// Levels from 0 to 1, times in seconds. The release ends exactly at the layer's last sample.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 1.0f;
    float release = 0.05f;
};

enum class FilterKind { None, LowPass, HighPass };

struct Filter {
    FilterKind kind = FilterKind::None;
    float cutoff = 1000.0f;
    // Cutoff reached at the layer's end, gliding there exponentially; steady when absent.
    std::optional<float> cutoffEnd{};
    // 0.7 is flat; higher rings at the cutoff.
    float resonance = 0.7f;
};

struct Layer {
    Waveform wave = Waveform::Sine;
    // Hz. For noise, the rate at which new random values are reached (lower rumbles more);
    // at half the sample rate or above, plain white noise.
    float frequency = 440.0f;
    // Pitch reached at the layer's end, gliding exponentially; steady when absent.
    std::optional<float> frequencyEnd{};
    float gain = 1.0f;
    // Seconds after the sound starts.
    float start = 0.0f;
    // Seconds; to the end of the sound when absent.
    std::optional<float> length{};
    Envelope envelope{};
    Filter filter{};
    // Loudness wobble: `depth` 0..1 of the level dips `rate` times a second (engine putter).
    float tremoloRate = 0.0f;
    float tremoloDepth = 0.0f;
};

struct SoundRecipe {
    // 44100, 48000 or 22050.
    int sampleRate = 44100;
    float duration = 0.5f;
    std::uint32_t seed = 1;
    // A looping sound has no start and no end: envelopes, lengths and glides are left out,
    // pitches are rounded to whole cycles per loop, and the end blends into the start.
    bool loop = false;
    float gain = 1.0f;
    // When above 0, the mix is scaled so that its loudest sample reaches this level.
    float peak = 0.0f;
    std::vector<Layer> layers{};
};

}  // namespace tb
