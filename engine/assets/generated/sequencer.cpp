/*
 * Turns a recipe into samples: the tempo fixes the length, every note is rendered layer by layer
 * and added to one mix, and the full mix is then mastered. MusicRender holds that progress as a
 * track and note position, so the work can stop after any note; renderMusic drives the same class
 * in one go. Notes must all be in before mastering, which finish completes before it gives the
 * samples away.
 */
#include "engine/assets/generated/sequencer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/assets/generated/parameter_check.hpp"
#include "engine/assets/generated/synth_voice.hpp"
#include "engine/assets/generated/value_noise.hpp"

namespace tb {
namespace {

constexpr float kLongestPiece = 120.0f;
// The pitch instrument layers are written at.
constexpr float kInstrumentPitch = 440.0f;

struct Timing {
    float secondsPerBeat;
    float duration;
};

Timing timing(const MusicRecipe& recipe) {
    const float beats = paramcheck::positive("music beats", recipe.beats);
    const float secondsPerBeat =
        60.0f / paramcheck::within("music tempo", recipe.tempo, 20.0f, 400.0f);
    // At tempo 96 a beat lasts 0.625 seconds, so 112 beats give 70 seconds; longer pieces are cut
    // at kLongestPiece.
    return {secondsPerBeat, std::min(beats * secondsPerBeat, kLongestPiece)};
}

float longestRelease(const Instrument& instrument) {
    float longest = 0.0f;
    for (const Layer& layer : instrument.layers)
        longest = std::max(longest, layer.envelope.release);
    return longest;
}

// Plays one note of a track into the mix; in a loop, what runs past the end comes round to
// the start.
void addNote(std::vector<float>& mix, const Track& track, const Note& note, const Timing& time,
             int sampleRate, bool loop, std::uint32_t seed) {
    const float rate = static_cast<float>(sampleRate);
    // A voice never outlasts the piece, whatever its note asks for.
    const float hold = std::clamp(note.length * time.secondsPerBeat, 0.0f, time.duration);
    const auto noteStart = static_cast<std::size_t>(
        std::lround(std::max(note.start, 0.0f) * time.secondsPerBeat * rate));
    // Only tails wrap round: a note that starts at or past the end is dropped, even in a loop.
    if (noteStart >= mix.size()) return;
    for (std::size_t k = 0; k < track.instrument.layers.size(); ++k) {
        const Layer& layer = track.instrument.layers[k];
        // Limited in the same way as hold, so one voice lasts at most twice the piece.
        const float release = std::clamp(layer.envelope.release, 0.0f, time.duration);
        const VoiceSettings voice{
            .sampleRate = sampleRate,
            .samples = static_cast<std::size_t>(std::lround((hold + release) * rate)) + 1,
            .hold = hold,
            .pitchScale = noteFrequency(note.pitch) / kInstrumentPitch,
            .seed = combineSeed(seed, static_cast<std::uint32_t>(k))};
        const std::vector<float> played = renderVoice(layer, voice);
        const float level = note.velocity * track.gain;
        const std::size_t start =
            noteStart + static_cast<std::size_t>(std::lround(std::max(layer.start, 0.0f) * rate));
        for (std::size_t i = 0; i < played.size(); ++i) {
            std::size_t at = start + i;
            if (at >= mix.size()) {
                if (!loop) break;
                // The remainder also covers voices that pass the end more than once: in a mix of
                // 1000 samples, 2005 lands on 5.
                at %= mix.size();
            }
            mix[at] += played[i] * level;
        }
    }
}

}  // namespace

float noteFrequency(float pitch) {
    // Twelve semitones double the frequency: 69 gives 440 Hz, 81 gives 880 and 57 gives 220.
    return 440.0f * std::exp2((pitch - 69.0f) / 12.0f);
}

float musicDuration(const MusicRecipe& recipe) {
    return timing(recipe).duration;
}

SoundLength musicLength(const MusicRecipe& recipe) {
    const int sampleRate = checkedSampleRate("music", recipe.sampleRate);
    const Timing time = timing(recipe);
    float tail = 0.0f;
    // Only a piece that does not loop needs room for its last releases; a loop folds them into its
    // start.
    if (!recipe.loop)
        for (const Track& track : recipe.tracks)
            tail = std::max(tail, std::min(longestRelease(track.instrument), time.duration));
    return {
        sampleRate,
        static_cast<std::size_t>(std::max(1L, std::lround((time.duration + tail) * sampleRate))),
        recipe.loop};
}

SoundData renderMusic(const MusicRecipe& recipe) {
    MusicRender render(recipe);
    while (!render.renderNotes(SIZE_MAX)) {
    }
    return std::move(render).finish();
}

// The length and mastering read recipe_, not the parameter, which has been moved from by then.
// This relies on recipe_ being declared first in the class.
MusicRender::MusicRender(MusicRecipe recipe)
    : recipe_(std::move(recipe)),
      length_(musicLength(recipe_)),
      mastering_(recipe_.gain, recipe_.peak) {
    const Timing time = timing(recipe_);
    secondsPerBeat_ = time.secondsPerBeat;
    duration_ = time.duration;
    mix_.assign(length_.frames, 0.0f);
}

bool MusicRender::done() const {
    return track_ >= recipe_.tracks.size();
}

bool MusicRender::renderNotes(std::size_t notes) {
    const Timing time{secondsPerBeat_, duration_};
    for (; notes > 0 && !done(); --notes) {
        const Track& track = recipe_.tracks[track_];
        if (note_ < track.notes.size()) {
            // The seed depends only on the recipe and the two positions, so the slicing of the
            // work can't change the sound.
            const std::uint32_t seed =
                combineSeed(recipe_.seed, static_cast<std::uint32_t>(track_));
            addNote(mix_, track, track.notes[note_], time, length_.sampleRate, recipe_.loop,
                    combineSeed(seed, static_cast<std::uint32_t>(note_)));
            ++note_;
        }
        // Moving on right after a track's last note makes done() true as soon as the final note is
        // in. A track without notes is passed over here but still uses up one count.
        if (note_ >= track.notes.size()) {
            ++track_;
            note_ = 0;
        }
    }
    return done();
}

bool MusicRender::master(std::size_t samples) {
    // Until every note is in, this returns false without touching the mix.
    return done() && mastering_.run(mix_, samples);
}

// Moves the mix out, so the render is used up afterwards. Called before done(), it would hand over
// an unmastered mix.
SoundData MusicRender::finish() && {
    master(SIZE_MAX);
    SoundData sound;
    sound.sampleRate = length_.sampleRate;
    sound.loop = length_.loop;
    sound.samples = std::move(mix_);
    return sound;
}

}  // namespace tb
