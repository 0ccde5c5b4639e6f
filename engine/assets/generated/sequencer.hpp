#pragma once
// Music as note lists: each track plays its notes through an instrument, on one tempo.
#include <cstdint>
#include <vector>

#include "engine/assets/generated/sound_data.hpp"
#include "engine/assets/generated/synth_recipe.hpp"
#include "engine/assets/generated/synth_voice.hpp"

namespace tb {

struct Note {
    // MIDI numbering: 69 is A above middle C (440 Hz), 60 is middle C; fractions detune.
    float pitch = 69.0f;
    // Beats from the start of the piece.
    float start = 0.0f;
    // Beats held before the release.
    float length = 1.0f;
    float velocity = 1.0f;
};

// The layers of an instrument sound together for each note. Their frequencies are written for
// the note A at 440 Hz and move with each note's pitch (440 plays the note, 880 an octave
// above); filter cutoffs stay in Hz. A note's length replaces the layer length and its release
// follows the note.
struct Instrument {
    std::vector<Layer> layers{};
};

struct Track {
    Instrument instrument{};
    std::vector<Note> notes{};
    float gain = 1.0f;
};

struct MusicRecipe {
    int sampleRate = 44100;
    float tempo = 120.0f;  // beats per minute
    float beats = 16.0f;   // length of the piece (at most 120 seconds)
    std::uint32_t seed = 1;
    // A looping piece wraps the tails of its last notes round into its start.
    bool loop = true;
    float gain = 1.0f;
    float peak = 0.8f;
    std::vector<Track> tracks{};
};

float noteFrequency(float pitch);
// Seconds the piece lasts (without the tail a piece that does not loop rings on for).
float musicDuration(const MusicRecipe& recipe);

SoundData renderMusic(const MusicRecipe& recipe);

// A piece rendered a few notes at a time, so a long one can be made between frames. The notes
// go into the mix in the order renderMusic plays them, so the finished samples are the same
// whatever the slices were.
class MusicRender {
public:
    explicit MusicRender(MusicRecipe recipe);

    // Plays up to `notes` more notes into the mix; true once every note is in.
    bool renderNotes(std::size_t notes);
    bool done() const;
    // Once done, masters up to `samples` more samples of the mix; true once it is mastered.
    bool master(std::size_t samples);
    // The mastered piece, once done (renderNotes until it says so); what master left undone
    // is done here.
    SoundData finish() &&;

private:
    MusicRecipe recipe_;
    SoundLength length_;
    float secondsPerBeat_ = 0.0f;
    float duration_ = 0.0f;
    std::vector<float> mix_;
    Mastering mastering_;
    std::size_t track_ = 0;
    std::size_t note_ = 0;
};
// The length renderMusic gives the piece (its tail included), without rendering it.
SoundLength musicLength(const MusicRecipe& recipe);

}  // namespace tb
