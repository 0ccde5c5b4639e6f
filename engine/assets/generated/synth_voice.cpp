/*
 * Turns one layer into samples and masters a finished mix. For each sample, renderVoice takes a
 * value from the oscillator, filters it, then applies envelope, tremolo and gain. Oscillator and
 * filter carry state from sample to sample, so each voice gets its own pair and must be rendered
 * in order. Mastering runs afterwards on the summed mix, because its scale depends on the loudest
 * sample of the whole.
 */
#include "engine/assets/generated/synth_voice.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/log.hpp"

namespace tb {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// The release fades from the level held at `hold`, even if attack or decay was still running, so
// there is no jump. Zero attack or decay skips its branch and never divides by zero. With decay
// 0.15, sustain 0.3 and 0.075 s into the decay, the level is 1 - 0.7 * 0.5 = 0.65.
float envelopeLevel(const Envelope& e, float t, float hold) {
    const auto held = [&e](float time) {
        if (time < e.attack) return time / e.attack;
        time -= e.attack;
        if (time < e.decay) return 1.0f - (1.0f - e.sustain) * time / e.decay;
        return e.sustain;
    };
    if (t < hold) return held(t);
    if (e.release <= 0.0f) return 0.0f;
    return held(hold) * std::max(0.0f, 1.0f - (t - hold) / e.release);
}

// Exponential glide, the way pitch and cutoff are heard; linear if either end is not positive.
float glide(float from, float to, float progress) {
    // Returning the value untouched also lets the filter see an unchanged cutoff and keep its
    // coefficients.
    if (from == to) return from;
    if (from > 0.0f && to > 0.0f) return from * std::pow(to / from, progress);
    return from + (to - from) * progress;
}

// Rounds off the step of a hard edge (polyBLEP) so high notes do not alias into a buzz.
float blep(float phase, float step) {
    // The correction runs from -1 to 0 in the step after the edge and from 0 to 1 in the step
    // before it. A step of 0 enters neither branch, so nothing is divided by zero.
    if (phase < step) {
        const float t = phase / step;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - step) {
        const float t = (phase - 1.0f) / step;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

class Oscillator {
public:
    // Xorshift would stay at 0 forever from a zero state, so the lowest bit is forced on.
    Oscillator(Waveform wave, std::uint32_t seed) : wave_(wave), state_(seed | 1u) {
        from_ = random();
        to_ = random();
    }

    float next(float frequency, float sampleRate) {
        // Cycles advanced per sample, held to 0..1 so that the phase never runs backwards and one
        // subtraction is enough to wrap it.
        const float step = std::min(std::max(frequency, 0.0f) / sampleRate, 1.0f);
        float out = 0.0f;
        switch (wave_) {
            case Waveform::Sine:
                out = std::sin(kTwoPi * phase_);
                break;
            case Waveform::Saw:
                out = 2.0f * phase_ - 1.0f - blep(phase_, step);
                break;
            case Waveform::Square: {
                // The square has two edges per cycle; this phase is 0 at the falling one, so the
                // same correction serves both with opposite signs.
                const float half = std::fmod(phase_ + 0.5f, 1.0f);
                out = (phase_ < 0.5f ? 1.0f : -1.0f) + blep(phase_, step) - blep(half, step);
                break;
            }
            case Waveform::Triangle:
                // The quarter-cycle shift makes the wave start at 0: 2 * |0.5 - 1| - 1.
                out = 2.0f * std::abs(2.0f * std::fmod(phase_ + 0.25f, 1.0f) - 1.0f) - 1.0f;
                break;
            case Waveform::Noise:
                if (step >= 0.5f) return random();
                out = from_ + (to_ - from_) * phase_;
                break;
        }
        phase_ += step;
        if (phase_ >= 1.0f) {
            phase_ -= 1.0f;
            // The old target becomes the new starting value, so slow noise stays continuous across
            // the wrap.
            from_ = to_;
            to_ = random();
        }
        return out;
    }

private:
    float random() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The top 24 bits fit a float exactly, giving values from -1 up to but not including 1.
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

    Waveform wave_;
    std::uint32_t state_;
    float phase_ = 0.0f;
    float from_ = 0.0f, to_ = 0.0f;
};

// State-variable filter (trapezoidal), stable under fast cutoff glides.
class StateVariableFilter {
public:
    StateVariableFilter(FilterKind kind, float resonance)
        : kind_(kind), k_(1.0f / std::clamp(resonance, 0.5f, 20.0f)) {}

    float next(float x, float cutoff, float sampleRate) {
        if (kind_ == FilterKind::None) return x;
        // The tangent is costly, so a steady cutoff computes it once; cutoff_ starts at -1 so that
        // the first positive cutoff counts as a change.
        if (cutoff != cutoff_) setCutoff(cutoff, sampleRate);
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        return kind_ == FilterKind::LowPass ? v2 : x - k_ * v1 - v2;
    }

private:
    void setCutoff(float cutoff, float sampleRate) {
        cutoff_ = cutoff;
        // The tangent grows without bound towards half the sample rate, so the cutoff stops at
        // 0.45 of it: 19845 Hz at 44100.
        const float g = std::tan(std::numbers::pi_v<float> *
                                 std::clamp(cutoff, 10.0f, 0.45f * sampleRate) / sampleRate);
        a1_ = 1.0f / (1.0f + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }

    FilterKind kind_;
    float k_;
    float cutoff_ = -1.0f;
    float a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

}  // namespace

std::vector<float> renderVoice(const Layer& layer, const VoiceSettings& settings) {
    std::vector<float> out(settings.samples);
    if (out.empty()) return out;
    const float rate = static_cast<float>(settings.sampleRate);
    // Time of the last sample, so glides land on their end values there. The empty case has
    // already returned, which keeps size() - 1 from wrapping around.
    const float last = (out.size() - 1) / rate;
    const float f0 = layer.frequency * settings.pitchScale;
    const float f1 =
        settings.steady ? f0 : layer.frequencyEnd.value_or(layer.frequency) * settings.pitchScale;
    const float c0 = layer.filter.cutoff;
    const float c1 = settings.steady ? c0 : layer.filter.cutoffEnd.value_or(c0);
    Oscillator oscillator(layer.wave, settings.seed);
    StateVariableFilter filter(layer.filter.kind, layer.filter.resonance);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = i / rate;
        const float progress = last > 0.0f ? t / last : 0.0f;
        float s = filter.next(oscillator.next(glide(f0, f1, progress), rate),
                              glide(c0, c1, progress), rate);
        if (!settings.steady) s *= envelopeLevel(layer.envelope, t, std::max(settings.hold, 0.0f));
        if (layer.tremoloDepth > 0.0f)
            s *= 1.0f -
                 layer.tremoloDepth * (0.5f - 0.5f * std::cos(kTwoPi * layer.tremoloRate * t));
        out[i] = s * layer.gain;
    }
    return out;
}

void applyMaster(std::vector<float>& samples, float gain, float peak) {
    Mastering(gain, peak).run(samples, SIZE_MAX);
}

// `count` is spent across both passes: with 100 samples and a count of 150, the first call
// measures all 100 and scales 50, and the next finishes. Position and loudest level persist
// between calls, so the span must stay the same. An empty span passes straight through both.
bool Mastering::run(std::span<float> samples, std::size_t count) {
    while (count > 0 && !done_) {
        const std::size_t end = at_ + std::min(count, samples.size() - at_);
        count -= end - at_;
        if (!scaling_) {
            for (; at_ < end; ++at_) {
                samples[at_] *= gain_;
                loudest_ = std::max(loudest_, std::abs(samples[at_]));
            }
        } else {
            for (; at_ < end; ++at_)
                samples[at_] = std::clamp(samples[at_] * scale_, -1.0f, 1.0f);
        }
        if (at_ < samples.size()) continue;
        at_ = 0;
        done_ = scaling_;
        scaling_ = true;
        // Silence or a peak of 0 keeps the scale at 1, leaving only the clamp; a loudest sample of
        // 1.2 with peak 0.6 gives 0.5.
        scale_ = peak_ > 0.0f && loudest_ > 0.0f ? peak_ / loudest_ : 1.0f;
    }
    return done_;
}

bool isSynthRate(int sampleRate) {
    return sampleRate == 44100 || sampleRate == 48000 || sampleRate == 22050;
}

int checkedSampleRate(const char* what, int sampleRate) {
    if (isSynthRate(sampleRate)) return sampleRate;
    log::warning(std::string(what) + " sample rate " + std::to_string(sampleRate) +
                 " is not 44100, 48000 or 22050, using 44100");
    return 44100;
}

}  // namespace tb
