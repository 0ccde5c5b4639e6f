/*
 * Writes two looping pieces as note lists, with note times in beats. Small helpers append runs,
 * chords and bass bars to a track, others return instruments as layer settings, and each piece
 * walks through its sections of 16 beats, placing notes relative to the section's first beat. The
 * section number alone decides which parts play and how the tune is varied. No sound is rendered
 * here: the tracks are copied into the recipe at the end, so every note must be in its track
 * before that.
 */
#include "engine/assets/generated/music_presets.hpp"

#include <initializer_list>
#include <span>
#include <vector>

namespace tb::music {
namespace {

// Compared exactly, so -1 can't be played as a pitch through addRun.
constexpr float kRest = -1.0f;

// Notes one `step` apart from `first`, each held `length` beats; kRest leaves a gap.
void addRun(Track& track, std::span<const float> pitches, float first, float step, float length) {
    float beat = first;
    for (float pitch : pitches) {
        if (pitch != kRest)
            track.notes.push_back({.pitch = pitch, .start = beat, .length = length});
        // The beat moves on for a rest too, so later notes keep their places: 76, kRest, 72 from
        // beat 0 in steps of 1 start at beats 0 and 2.
        beat += step;
    }
}
// Lets callers pass a braced list; the span only borrows the list's array, which lives until the
// call returns.
void addRun(Track& track, std::initializer_list<float> pitches, float first, float step,
            float length) {
    addRun(track, std::span<const float>(pitches.begin(), pitches.size()), first, step, length);
}

// All pitches share one start and sound together. Unlike addRun this does not look for kRest, so a
// rest here would become a note.
void addChord(Track& track, std::initializer_list<float> pitches, float start, float length) {
    for (float pitch : pitches)
        track.notes.push_back({.pitch = pitch, .start = start, .length = length});
}

// Four beats from each bar, the same pattern on every bar's root, bars from beat `first` on.
void addBassBars(Track& track, std::initializer_list<float> roots,
                 std::initializer_list<float> beats, float length, float first) {
    float bar = first;
    for (float root : roots) {
        // Beats count from the bar's start and should stay below 4: roots 38 and 45 with beats 0,
        // 2 and 3 from beat 32 give 32, 34, 35, then 36, 38, 39.
        for (float beat : beats)
            track.notes.push_back({.pitch = root, .start = bar + beat, .length = length});
        bar += 4.0f;
    }
}

// Two equal saws about a tenth of a semitone apart (442.6 against 440) drift in and out of phase,
// which makes the chord shimmer.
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

// 880 is twice the 440 that layers are written at, so the quiet second layer sounds an octave
// above the note.
Instrument bell() {
    return {{{.wave = Waveform::Sine, .frequency = 440.0f, .envelope = {0.005f, 0.4f, 0.3f, 0.4f}},
             {.wave = Waveform::Triangle,
              .frequency = 880.0f,
              .gain = 0.2f,
              .envelope = {0.005f, 0.2f, 0.1f, 0.3f}}}};
}

// The sweep ends at 0.4 of its starting frequency whatever the note: pitch 36, which game() plays,
// falls from about 65 Hz to 26 Hz.
Instrument kick() {
    return {{{.wave = Waveform::Sine,
              .frequency = 440.0f,
              .frequencyEnd = 176.0f,
              .envelope = {0.001f, 0.12f, 0.0f, 0.05f}}}};
}

// Noise gives the rattle and the sine the body. At pitch 50, as game() plays it, the sine sounds
// at about 147 Hz, while the filter cutoff does not follow the pitch.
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

// Transposes a run of pitches, rests kept.
std::vector<float> shifted(std::initializer_list<float> pitches, float by) {
    std::vector<float> out;
    // Rests are tested before the shift: -1 moved by 12 would be 11, which addRun would play as a
    // note.
    for (float p : pitches)
        out.push_back(p == kRest ? kRest : p + by);
    return out;
}

}  // namespace

// Each piece runs through sections of four bars that vary the tune, its instrument and which
// parts play, so a minute and more passes before it repeats.

MusicRecipe menu() {
    // Sixteen beats at 96 a minute are ten seconds; seven sections make 70.
    constexpr int kSections = 7;
    // The sequencer cuts a piece at 120 seconds, which at this tempo is 192 beats or twelve
    // sections.
    MusicRecipe piece{.tempo = 96.0f, .beats = 16.0f * kSections, .seed = 101};
    Track chords{.instrument = pad(), .gain = 0.35f};
    Track bass{.instrument = roundBass(), .gain = 0.8f};
    Track melody{.instrument = bell(), .gain = 0.5f};
    Track counter{.instrument = lead(), .gain = 0.12f};
    // Both lists have sixteen entries, rests included, so at one beat each they fill a section
    // exactly; adding or dropping one shifts the tune against the chords.
    const std::initializer_list<float> tune = {76, 72, 69, 72, 69, 72, 77, 76,
                                               67, 72, 76, 79, 74, 71, 67, kRest};
    const std::initializer_list<float> answer = {72, 74,    76, kRest, 77, 76, 74, 72,
                                                 71, kRest, 72, 74,    71, 67, 69, kRest};
    for (int section = 0; section < kSections; ++section) {
        const float at = 16.0f * section;
        // Sections 2 and 5 turn to D minor, A minor, E, A minor; the others keep the home round.
        const bool turn = section == 2 || section == 5;
        if (turn) {
            addChord(chords, {50, 53, 57}, at, 3.5f);
            addChord(chords, {57, 60, 64}, at + 4, 3.5f);
            addChord(chords, {52, 56, 59}, at + 8, 3.5f);
            addChord(chords, {57, 60, 64}, at + 12, 3.5f);
            // The roots follow the turn's chords: 38 is D, 45 A, 40 E, then A again.
            addBassBars(bass, {38, 45, 40, 45}, {0.0f, 2.0f, 3.0f}, 0.9f, at);
        } else {
            // The home round is A minor, F, C and G. The C chord is voiced from its G (55), and
            // the bass root 48 puts the C beneath it.
            addChord(chords, {57, 60, 64}, at, 3.5f);
            addChord(chords, {53, 57, 60}, at + 4, 3.5f);
            addChord(chords, {55, 60, 64}, at + 8, 3.5f);
            addChord(chords, {55, 59, 62}, at + 12, 3.5f);
        }
        // Section 4 goes without bass; the turn sections already have theirs from above.
        if (!turn && section != 4)
            addBassBars(bass, {45, 41, 48, 43}, {0.0f, 1.5f, 2.0f, 3.0f}, 0.9f, at);
        switch (section) {
            case 0:
                addRun(melody, tune, at, 1, 0.8f);
                break;
            case 1:
                addRun(melody, answer, at, 1, 0.8f);
                // The tune drops an octave to accompany the answer; the last section swaps the
                // two.
                addRun(counter, shifted(tune, -12), at, 1, 0.7f);
                break;
            case 2:
            case 5:
                // The answer's first note, 72, becomes 69 in section 2 and 74 in section 5.
                addRun(melody, shifted(answer, section == 2 ? -3 : 2), at, 1, 0.8f);
                break;
            case 3:
                // Twice as fast, an octave up, every other note rested.
                addRun(melody,
                       shifted({76, kRest, 72, kRest, 69, 72, 77, kRest, 67, 72, 76, kRest, 74, 71,
                                67, kRest},
                               12),
                       at, 0.5f, 0.4f);
                // Sixteen entries at half a beat take 8 beats, so this run follows the first one
                // directly and ends with the section.
                addRun(melody, tune, at + 8, 0.5f, 0.4f);
                break;
            case 4:
                // The pads alone with a bell now and then: a breath before the tune returns.
                addRun(melody, {76, kRest, kRest, kRest, 72, kRest, kRest, kRest}, at, 2, 1.5f);
                break;
            default:
                addRun(melody, tune, at, 1, 0.8f);
                addRun(counter, shifted(answer, -12), at, 1, 0.7f);
                break;
        }
    }
    // The sequencer seeds each note from its track's index, so reordering this list changes the
    // seeds.
    piece.tracks = {chords, bass, melody, counter};
    return piece;
}

MusicRecipe game() {
    // Sixteen beats at 132 a minute are 7.3 seconds; nine sections make 65.
    constexpr int kSections = 9;
    MusicRecipe piece{.tempo = 132.0f, .beats = 16.0f * kSections, .seed = 202};
    Track drums{.instrument = kick(), .gain = 1.0f};
    Track backbeat{.instrument = snare(), .gain = 0.6f};
    Track hats{.instrument = hat(), .gain = 0.25f};
    Track bass{.instrument = pluckBass(), .gain = 0.6f};
    Track arpeggio{.instrument = lead(), .gain = 0.3f};
    Track bells{.instrument = bell(), .gain = 0.35f};
    // Each entry is one bar: eight half-beat pitches and a bass root 24 semitones below the first
    // of them, as in 69 and 45.
    const struct {
        std::initializer_list<float> up;
        float root;
    } rounds[2][4] = {
        // A minor twice, F, G; then D minor, F, E, A minor.
        {{{69, 72, 76, 81, 76, 72, 69, 72}, 45},
         {{69, 72, 76, 81, 76, 72, 69, 72}, 45},
         {{65, 69, 72, 77, 72, 69, 65, 69}, 41},
         {{67, 71, 74, 79, 74, 71, 67, 71}, 43}},
        {{{62, 65, 69, 74, 69, 65, 62, 65}, 38},
         {{65, 69, 72, 77, 72, 69, 65, 69}, 41},
         {{64, 68, 71, 76, 71, 68, 64, 68}, 40},
         {{69, 72, 76, 81, 76, 72, 69, 72}, 45}},
    };
    for (int section = 0; section < kSections; ++section) {
        const float at = 16.0f * section;
        const bool bridge = section == 3 || section == 7;
        const bool breakdown = section == 5;
        for (int beat = 0; beat < 16; ++beat) {
            const float b = at + beat;
            // In the breakdown the kick waits for the last bar, beats 12 to 15, and leads into
            // section 6.
            if (!breakdown || beat >= 12)
                drums.notes.push_back({.pitch = 36, .start = b, .length = 0.1f});
            // Beats count from 0, so the odd ones are the second and fourth of each bar.
            if (beat % 2 == 1 && !breakdown)
                backbeat.notes.push_back({.pitch = 50, .start = b, .length = 0.1f});
            hats.notes.push_back({.pitch = 60, .start = b + 0.5f, .length = 0.05f});
            // Odd sections add a shorter hat a quarter beat before the offbeat one.
            if (section % 2 == 1)
                hats.notes.push_back({.pitch = 60, .start = b + 0.25f, .length = 0.03f});
        }
        for (int bar = 0; bar < 4; ++bar) {
            const auto& round = rounds[bridge ? 1 : 0][bar];
            const float start = at + 4.0f * bar;
            // Steps of 0.5 and 1 are exact in floating point, so the loop gives exactly eight or
            // four notes a bar.
            for (float beat = 0.0f; beat < 4.0f; beat += breakdown ? 1.0f : 0.5f) {
                // From section 6 on, the bass jumps an octave at beats 1.5 and 3.5: doubled they
                // are 3 and 7, and both leave 3 when divided by 4.
                const float octave =
                    !breakdown && section >= 6 && int(beat * 2) % 4 == 3 ? 12.0f : 0.0f;
                bass.notes.push_back(
                    {.pitch = round.root + octave, .start = start + beat, .length = 0.4f});
            }
            // The arpeggio climbs the first sections, answers in bells in the others.
            if (section == 0 || section == 2 || section == 6 || section == 8 || bridge)
                addRun(arpeggio, shifted(round.up, section == 2 || section >= 6 ? 12.0f : 0.0f),
                       start, 0.5f, 0.4f);
            // Eight pitches one beat apart last two bars, so each bar's run overlaps the next
            // one's. Section 4 starts them a quarter beat late, which puts them between the bass
            // notes.
            if (section == 1 || section == 4 || section == 7 || section == 8)
                addRun(bells, shifted(round.up, 12), start + (section == 4 ? 0.25f : 0.0f), 1.0f,
                       0.8f);
            // At two beats a note each run lasts four bars, so the four runs pile up, and the last
            // still starts notes 10 beats into section 6.
            if (breakdown) addRun(bells, shifted(round.up, 0), start, 2.0f, 1.6f);
        }
    }
    piece.tracks = {drums, backbeat, hats, bass, arpeggio, bells};
    return piece;
}

}  // namespace tb::music
