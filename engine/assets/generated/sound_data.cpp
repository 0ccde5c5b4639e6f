/*
 * Measures a sound in seconds and turns its samples into 16-bit PCM, clamping first so that a
 * stray 2.0 becomes 32767 instead of overflowing.
 */
#include "engine/assets/generated/sound_data.hpp"

#include <algorithm>
#include <cmath>

namespace tb {

float SoundData::duration() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f;
}

std::vector<std::int16_t> SoundData::toPcm16() const {
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return pcm;
}

}  // namespace tb
