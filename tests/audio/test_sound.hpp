/*
 * Builds a 440 Hz sine wave in memory as float samples.
 */
#pragma once
// Short generated sounds for the audio tests.
#include <cmath>
#include <cstdint>
#include <vector>

namespace tb::test {

inline std::vector<float> sineSamples(int sampleRate, double seconds, float amplitude = 0.5f) {
    // The length is cut to a whole count: 8000 Hz for 0.5 s gives 4000 samples.
    std::vector<float> samples(static_cast<std::size_t>(sampleRate * seconds));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] =
            amplitude * static_cast<float>(std::sin(6.283185307179586 * 440.0 * i / sampleRate));
    }
    return samples;
}

}  // namespace tb::test
