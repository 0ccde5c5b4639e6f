#include "engine/assets/generated/music_presets.hpp"

#include <initializer_list>

namespace tb::music {
namespace {

constexpr float kRest = -1.0f;

// Notes one `step` apart from `first`, each held `length` beats; kRest leaves a gap.
void addRun(Track& track, std::initializer_list<float> pitches, float first, float step,
            float length) {
    float beat = first;
    for (float pitch : pitches) {
        if (pitch != kRest)
            track.notes.push_back({.pitch = pitch, .start = beat, .length = length});
        beat += step;
    }
}

void addChord(Track& track, std::initializer_list<float> pitches, float start, float length) {
    for (float pitch : pitches)
        track.notes.push_back({.pitch = pitch, .start = start, .length = length});
}

// Four beats from each bar, the same pattern on every bar's root.
void addBassBars(Track& track, std::initializer_list<float> roots,
                 std::initializer_list<float> beats, float length) {
    float bar = 0.0f;
    for (float root : roots) {
        for (float beat : beats)
            track.notes.push_back({.pitch = root, .start = bar + beat, .length = length});
        bar += 4.0f;
    }
}

Instrument pad() {
    const Envelope swell{0.3f, 0.5f, 0.7f, 0.8f};
    const Filter soft{FilterKind::LowPass, 900.0f, {}, 0.7f};
    return {{{.wave = Waveform::Saw,
              .frequency = 440.0f,
              .gain = 0.5f,
              .envelope = swell,
              .filter = soft},
             {.wave = Waveform::Saw,
              .frequency = 442.6f,
              .gain = 0.5f,
              .envelope = swell,
              .filter = soft}}};
}

Instrument roundBass() {
    return {{{.wave = Waveform::Triangle,
              .frequency = 440.0f,
              .envelope = {0.01f, 0.2f, 0.6f, 0.15f}}}};
}

Instrument bell() {
    return {{{.wave = Waveform::Sine, .frequency = 440.0f, .envelope = {0.005f, 0.4f, 0.3f, 0.4f}},
             {.wave = Waveform::Triangle,
              .frequency = 880.0f,
              .gain = 0.2f,
              .envelope = {0.005f, 0.2f, 0.1f, 0.3f}}}};
}

Instrument kick() {
    return {{{.wave = Waveform::Sine,
              .frequency = 440.0f,
              .frequencyEnd = 176.0f,
              .envelope = {0.001f, 0.12f, 0.0f, 0.05f}}}};
}

Instrument snare() {
    return {{{.wave = Waveform::Noise,
              .frequency = 1e9f,
              .gain = 0.6f,
              .envelope = {0.001f, 0.1f, 0.0f, 0.05f},
              .filter = {FilterKind::HighPass, 1500.0f, {}, 0.7f}},
             {.wave = Waveform::Sine,
              .frequency = 440.0f,
              .gain = 0.5f,
              .envelope = {0.001f, 0.08f, 0.0f, 0.04f}}}};
}

Instrument hat() {
    return {{{.wave = Waveform::Noise,
              .frequency = 1e9f,
              .envelope = {0.001f, 0.03f, 0.0f, 0.02f},
              .filter = {FilterKind::HighPass, 7000.0f, {}, 0.7f}}}};
}

Instrument pluckBass() {
    return {{{.wave = Waveform::Saw,
              .frequency = 440.0f,
              .envelope = {0.005f, 0.1f, 0.5f, 0.05f},
              .filter = {FilterKind::LowPass, 900.0f, 400.0f, 2.0f}}}};
}

Instrument lead() {
    return {{{.wave = Waveform::Square,
              .frequency = 440.0f,
              .gain = 0.8f,
              .envelope = {0.005f, 0.08f, 0.5f, 0.06f},
              .filter = {FilterKind::LowPass, 3000.0f, {}, 0.7f}}}};
}

}  // namespace

MusicRecipe menu() {
    // A minor, F, C, G: one bar each.
    MusicRecipe piece{.tempo = 96.0f, .beats = 16.0f, .seed = 101};
    Track chords{.instrument = pad(), .gain = 0.35f};
    addChord(chords, {57, 60, 64}, 0, 3.5f);
    addChord(chords, {53, 57, 60}, 4, 3.5f);
    addChord(chords, {55, 60, 64}, 8, 3.5f);
    addChord(chords, {55, 59, 62}, 12, 3.5f);
    Track bass{.instrument = roundBass(), .gain = 0.8f};
    addBassBars(bass, {45, 41, 48, 43}, {0.0f, 1.5f, 2.0f, 3.0f}, 0.9f);
    Track melody{.instrument = bell(), .gain = 0.5f};
    addRun(melody, {76, 72, 69, 72, 69, 72, 77, 76, 67, 72, 76, 79, 74, 71, 67, kRest}, 0, 1, 0.8f);
    piece.tracks = {chords, bass, melody};
    return piece;
}

MusicRecipe game() {
    // A minor twice, F, G; four on the floor with off-beat hats.
    MusicRecipe piece{.tempo = 132.0f, .beats = 16.0f, .seed = 202};
    Track drums{.instrument = kick(), .gain = 1.0f};
    for (int beat = 0; beat < 16; ++beat)
        drums.notes.push_back({.pitch = 36, .start = float(beat), .length = 0.1f});
    Track backbeat{.instrument = snare(), .gain = 0.6f};
    for (int beat = 1; beat < 16; beat += 2)
        backbeat.notes.push_back({.pitch = 50, .start = float(beat), .length = 0.1f});
    Track hats{.instrument = hat(), .gain = 0.25f};
    for (int beat = 0; beat < 16; ++beat)
        hats.notes.push_back({.pitch = 60, .start = beat + 0.5f, .length = 0.05f});
    Track bass{.instrument = pluckBass(), .gain = 0.6f};
    addBassBars(bass, {45, 45, 41, 43}, {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f}, 0.4f);
    Track arpeggio{.instrument = lead(), .gain = 0.3f};
    addRun(arpeggio, {69, 72, 76, 81, 76, 72, 69, 72}, 0, 0.5f, 0.4f);
    addRun(arpeggio, {69, 72, 76, 81, 76, 72, 69, 72}, 4, 0.5f, 0.4f);
    addRun(arpeggio, {65, 69, 72, 77, 72, 69, 65, 69}, 8, 0.5f, 0.4f);
    addRun(arpeggio, {67, 71, 74, 79, 74, 71, 67, 71}, 12, 0.5f, 0.4f);
    piece.tracks = {drums, backbeat, hats, bass, arpeggio};
    return piece;
}

}  // namespace tb::music
