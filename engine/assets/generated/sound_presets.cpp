/*
 * Describes sound effects as plain values; nothing is rendered until renderSound is given a
 * recipe. It renders the layers one by one, sums them and scales the sum to the recipe's peak, so
 * layer gains set only the balance between layers. A layer's place in the list feeds its noise
 * seed, so reordering noise layers changes the samples. The looping recipes give no envelopes or
 * glides, since a loop is rendered without them.
 */
#include "engine/assets/generated/sound_presets.hpp"

namespace tb::sounds {
namespace {

constexpr float kWhite = 1e9f;  // a noise rate above any sample rate: plain white noise

// Without `end` the cutoff stays put; with it the cutoff glides over the whole layer, so
// lowPass(3500, 180) starts bright and ends dull.
Filter lowPass(float cutoff, std::optional<float> end = {}, float resonance = 0.7f) {
    return {FilterKind::LowPass, cutoff, end, resonance};
}

Filter highPass(float cutoff) {
    return {FilterKind::HighPass, cutoff, {}, 0.7f};
}

// The 2 ms attack, about 88 samples at 44100, rises from silence and so avoids a click. The hold
// is whatever the layer's length leaves before the release, so keep the release shorter than the
// layer: in 0.9 s, a 0.6 s release begins at about 0.3 s.
Envelope hit(float decay, float sustain, float release) {
    return {0.002f, decay, sustain, release};
}

}  // namespace

// The loop lasts 1 s, so pitches are rounded to whole hertz: 55 stays, 27.5 becomes 28. Both
// tremolos make 12 full cycles and dip together, the saw to 0.55 of its level and the noise to
// 0.4.
SoundRecipe tankEngine() {
    // A low putter: saw and sub square beating at 12 Hz, with rough air on top.
    return {.duration = 1.0f,
            .seed = 11,
            .loop = true,
            .peak = 0.6f,
            .layers = {
                {.wave = Waveform::Saw,
                 .frequency = 55.0f,
                 .gain = 0.6f,
                 .filter = lowPass(320.0f),
                 .tremoloRate = 12.0f,
                 .tremoloDepth = 0.45f},
                {.wave = Waveform::Square,
                 .frequency = 27.5f,
                 .gain = 0.35f,
                 .filter = lowPass(180.0f)},
                {.wave = Waveform::Noise,
                 .frequency = 400.0f,
                 .gain = 0.25f,
                 .filter = lowPass(700.0f),
                 .tremoloRate = 12.0f,
                 .tremoloDepth = 0.6f},
            }};
}

// A noise blast, a sine thump and a bright crack start together; the crack is over after 0.08 s.
// Glides are exponential, so halfway through the thump is near 60 Hz, not 66.5.
SoundRecipe cannonShot() {
    return {.duration = 0.9f,
            .seed = 21,
            .peak = 0.95f,
            .layers = {
                {.wave = Waveform::Noise,
                 .frequency = kWhite,
                 .envelope = hit(0.15f, 0.3f, 0.6f),
                 .filter = lowPass(3500.0f, 180.0f)},
                {.wave = Waveform::Sine,
                 .frequency = 95.0f,
                 .frequencyEnd = 38.0f,
                 .gain = 0.9f,
                 .envelope = hit(0.2f, 0.25f, 0.35f)},
                {.wave = Waveform::Noise,
                 .frequency = kWhite,
                 .gain = 0.5f,
                 .length = 0.08f,
                 .envelope = hit(0.02f, 0.4f, 0.05f),
                 .filter = highPass(2000.0f)},
            }};
}

// The main noise reaches 900 new values a second instead of being white, which favours the low
// end. Its 1.2 s release begins at about 0.6 s, so two thirds of the sound is fading tail.
SoundRecipe explosion() {
    return {.duration = 1.8f,
            .seed = 31,
            .peak = 0.95f,
            .layers = {
                {.wave = Waveform::Noise,
                 .frequency = 900.0f,
                 .envelope = hit(0.4f, 0.4f, 1.2f),
                 .filter = lowPass(1400.0f, 140.0f)},
                {.wave = Waveform::Sine,
                 .frequency = 62.0f,
                 .frequencyEnd = 28.0f,
                 .gain = 0.8f,
                 .envelope = hit(0.5f, 0.3f, 0.8f)},
                {.wave = Waveform::Noise,
                 .frequency = kWhite,
                 .gain = 0.35f,
                 .length = 0.35f,
                 .envelope = hit(0.1f, 0.3f, 0.2f),
                 .filter = highPass(1500.0f)},
            }};
}

SoundRecipe towerGunShot() {
    return {.duration = 0.25f,
            .seed = 41,
            .peak = 0.8f,
            .layers = {
                {.wave = Waveform::Square,
                 .frequency = 420.0f,
                 .frequencyEnd = 140.0f,
                 .gain = 0.6f,
                 .envelope = hit(0.05f, 0.3f, 0.15f),
                 .filter = lowPass(2500.0f)},
                {.wave = Waveform::Noise,
                 .frequency = kWhite,
                 .gain = 0.7f,
                 .length = 0.12f,
                 .envelope = hit(0.03f, 0.3f, 0.08f),
                 .filter = highPass(1200.0f)},
            }};
}

// The 0.5 Hz tremolo makes exactly one cycle in the 2 s loop, dipping to 0.75 midway and returning
// to full level at the seam. In a 1 s loop it would be rounded up to 1 Hz.
SoundRecipe jetEngine() {
    // Roar and hiss from noise, a low whine under them; the roar swells slowly.
    return {
        .duration = 2.0f,
        .seed = 51,
        .loop = true,
        .peak = 0.6f,
        .layers = {
            {.wave = Waveform::Noise,
             .frequency = kWhite,
             .gain = 0.7f,
             .filter = lowPass(2200.0f),
             .tremoloRate = 0.5f,
             .tremoloDepth = 0.25f},
            {.wave = Waveform::Noise,
             .frequency = kWhite,
             .gain = 0.2f,
             .filter = highPass(4500.0f)},
            {.wave = Waveform::Saw, .frequency = 110.0f, .gain = 0.25f, .filter = lowPass(450.0f)},
            {.wave = Waveform::Sine, .frequency = 880.0f, .gain = 0.05f},
        }};
}

// The envelopes are written out because hit() fixes a 2 ms attack, long for a noise tick that
// lasts only 12 ms.
SoundRecipe buttonClick() {
    return {.duration = 0.06f,
            .seed = 61,
            .peak = 0.6f,
            .layers = {
                {.wave = Waveform::Sine,
                 .frequency = 1800.0f,
                 .frequencyEnd = 900.0f,
                 .envelope = {0.001f, 0.02f, 0.2f, 0.03f}},
                {.wave = Waveform::Noise,
                 .frequency = kWhite,
                 .gain = 0.3f,
                 .length = 0.012f,
                 .envelope = {0.0005f, 0.004f, 0.3f, 0.006f},
                 .filter = highPass(3000.0f)},
            }};
}

// The first note ends at 0.09 s and the second starts at 0.08 s, so no gap is heard. The sine sits
// an octave above the second note, 2 * 1318.51 Hz, and shares its envelope so that they ring as
// one.
SoundRecipe coin() {
    // Two rising tones, B5 then E6.
    const Envelope ring{0.002f, 0.05f, 0.6f, 0.25f};
    return {.duration = 0.45f,
            .seed = 71,
            .peak = 0.6f,
            .layers = {
                {.wave = Waveform::Square,
                 .frequency = 987.77f,
                 .gain = 0.5f,
                 .length = 0.09f,
                 .envelope = {0.002f, 0.02f, 0.8f, 0.02f},
                 .filter = lowPass(5000.0f)},
                {.wave = Waveform::Square,
                 .frequency = 1318.51f,
                 .gain = 0.5f,
                 .start = 0.08f,
                 .envelope = ring,
                 .filter = lowPass(5000.0f)},
                {.wave = Waveform::Sine,
                 .frequency = 2637.02f,
                 .gain = 0.2f,
                 .start = 0.08f,
                 .envelope = ring},
            }};
}

SoundRecipe portalChime() {
    // A rising C major arpeggio of soft bells, each ringing out to the end.
    SoundRecipe chime{.duration = 1.6f, .seed = 81, .peak = 0.7f};
    const float notes[] = {1046.5f, 1318.51f, 1567.98f, 2093.0f};
    for (int i = 0; i < 4; ++i) {
        // Notes enter at 0, 0.12, 0.24 and 0.36 s. The last has 1.24 s left, so its 1 s release
        // starts after 0.24 s, before the 0.3 s decay is done, and fades from the level reached by
        // then, about 0.53.
        const float start = 0.12f * i;
        chime.layers.push_back({.wave = Waveform::Sine,
                                .frequency = notes[i],
                                .gain = 0.5f,
                                .start = start,
                                .envelope = {0.004f, 0.3f, 0.4f, 1.0f}});
        // An overtone one octave up; its faster decay and lower sustain make the brightness drop
        // sooner than the main tone.
        chime.layers.push_back({.wave = Waveform::Triangle,
                                .frequency = notes[i] * 2.0f,
                                .gain = 0.12f,
                                .start = start,
                                .envelope = {0.004f, 0.15f, 0.2f, 0.8f}});
    }
    return chime;
}

// The saw's pitch and cutoff fall together, the pitch passing about 94 Hz halfway from 220 to 40.
SoundRecipe tankDeath() {
    // A falling groan over a long rumble.
    return {.duration = 2.2f,
            .seed = 91,
            .peak = 0.9f,
            .layers = {
                {.wave = Waveform::Saw,
                 .frequency = 220.0f,
                 .frequencyEnd = 40.0f,
                 .gain = 0.45f,
                 .envelope = {0.01f, 0.3f, 0.7f, 1.2f},
                 .filter = lowPass(1600.0f, 200.0f)},
                {.wave = Waveform::Noise,
                 .frequency = 600.0f,
                 .envelope = hit(0.5f, 0.5f, 1.4f),
                 .filter = lowPass(800.0f, 100.0f)},
                {.wave = Waveform::Sine,
                 .frequency = 50.0f,
                 .frequencyEnd = 25.0f,
                 .gain = 0.7f,
                 .envelope = hit(0.6f, 0.4f, 1.0f)},
            }};
}

}  // namespace tb::sounds
