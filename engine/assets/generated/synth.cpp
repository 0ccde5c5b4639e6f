#include "engine/assets/generated/synth.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/generated/parameter_check.hpp"
#include "engine/assets/generated/synth_voice.hpp"
#include "engine/assets/generated/value_noise.hpp"

namespace tb {
namespace {

constexpr float kLongestSound = 60.0f;
constexpr float kLoopBlendSeconds = 0.05f;

// The nearest rate that fits a whole number of cycles into the loop, so the tone is seamless.
float wholeCycles(float rate, float loopSeconds) {
    if (rate <= 0.0f) return rate;
    return std::max(1.0f, std::round(rate * loopSeconds)) / loopSeconds;
}

void addInto(std::vector<float>& mix, const std::vector<float>& voice, std::size_t offset) {
    for (std::size_t i = 0; i < voice.size() && offset + i < mix.size(); ++i)
        mix[offset + i] += voice[i];
}

}  // namespace

SoundLength soundLength(const SoundRecipe& recipe) {
    const int sampleRate = checkedSampleRate("sound", recipe.sampleRate);
    const float rate = static_cast<float>(sampleRate);
    const float duration =
        paramcheck::within("sound duration", recipe.duration, 1.0f / rate, kLongestSound);
    return {sampleRate, static_cast<std::size_t>(std::max(1L, std::lround(duration * rate))),
            recipe.loop};
}

SoundData renderSound(const SoundRecipe& recipe) {
    const SoundLength length = soundLength(recipe);
    SoundData sound;
    sound.sampleRate = length.sampleRate;
    sound.loop = length.loop;
    const float rate = static_cast<float>(sound.sampleRate);
    const std::size_t count = length.frames;
    // A loop is rendered a little longer; that overrun is blended into its start below.
    const std::size_t blend =
        recipe.loop ? std::min<std::size_t>(std::lround(kLoopBlendSeconds * rate), count / 4) : 0;
    std::vector<float> mix(count + blend, 0.0f);
    for (std::size_t k = 0; k < recipe.layers.size(); ++k) {
        Layer layer = recipe.layers[k];
        VoiceSettings voice{.sampleRate = sound.sampleRate,
                            .steady = recipe.loop,
                            .seed = combineSeed(recipe.seed, static_cast<std::uint32_t>(k))};
        std::size_t offset = 0;
        if (recipe.loop) {
            const float loopSeconds = count / rate;
            layer.frequency = wholeCycles(layer.frequency, loopSeconds);
            layer.tremoloRate = wholeCycles(layer.tremoloRate, loopSeconds);
            voice.samples = mix.size();
        } else {
            offset = static_cast<std::size_t>(std::lround(std::max(layer.start, 0.0f) * rate));
            if (offset >= count) continue;
            const std::size_t rest = count - offset;
            voice.samples =
                layer.length
                    ? std::min<std::size_t>(std::lround(std::max(*layer.length, 0.0f) * rate), rest)
                    : rest;
            voice.hold = (static_cast<float>(voice.samples) - 1.0f) / rate - layer.envelope.release;
        }
        addInto(mix, renderVoice(layer, voice), offset);
    }
    // Sample i of the start takes over from the overrun sample count + i, so the loop's last
    // sample is followed by the one that truly came after it.
    for (std::size_t i = 0; i < blend; ++i) {
        const float w = static_cast<float>(i) / blend;
        mix[i] = mix[i] * w + mix[count + i] * (1.0f - w);
    }
    mix.resize(count);
    applyMaster(mix, recipe.gain, recipe.peak);
    sound.samples = std::move(mix);
    return sound;
}

}  // namespace tb
