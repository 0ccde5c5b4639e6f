/*
 * Renders short pieces with known notes and checks the samples by loudness and by counted sign
 * changes, so that timing and pitch are tested without stored audio. The helpers build a
 * two-second bar at 44100 samples a second, and the Sequencer tests pass it to renderMusic. The
 * MusicRender tests do the same work in steps: renderNotes is called until it returns true, then
 * master until it returns true, and finish, called on an rvalue, hands over the sound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/assets/generated/generated_catalogue.hpp"
#include "engine/assets/generated/sequencer.hpp"

namespace tb {
namespace {

// The envelope is a 5 ms attack, no decay, full sustain and the given release, so a held note
// keeps a constant level and only the release outlasts it.
Instrument sineOrgan(float release) {
    Layer layer;
    layer.envelope = {0.005f, 0.0f, 1.0f, release};
    return {{layer}};
}

// Four beats at 120 per minute: two seconds.
MusicRecipe oneBar(std::vector<Note> notes, float release, bool loop) {
    MusicRecipe piece;
    piece.tempo = 120.0f;
    piece.beats = 4.0f;
    piece.loop = loop;
    piece.tracks = {{sineOrgan(release), std::move(notes)}};
    return piece;
}

// The end is cut to the length of the signal, and a range that starts past the end gives 0. Times
// are turned into indices at a fixed 44100 samples a second.
float peakIn(const std::vector<float>& s, float from, float to) {
    float peak = 0.0f;
    for (auto i = static_cast<std::size_t>(from * 44100);
         i < std::min(s.size(), static_cast<std::size_t>(to * 44100)); ++i)
        peak = std::max(peak, std::abs(s[i]));
    return peak;
}

// Counts two crossings per cycle, so 440 Hz over 0.4 s gives about 352. The loop starts one sample
// late because it looks back at s[i - 1], and the end is not cut, so it must lie within the
// signal.
int crossingsIn(const std::vector<float>& s, float from, float to) {
    int crossings = 0;
    for (auto i = static_cast<std::size_t>(from * 44100) + 1;
         i < static_cast<std::size_t>(to * 44100); ++i)
        crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    return crossings;
}

// Twelve steps double the frequency from 440 Hz at 69. Note 60 lies nine steps lower: 440 *
// 2^(-9/12) = 261.626.
TEST(Sequencer, PitchNumbersAreEqualTempered) {
    EXPECT_FLOAT_EQ(noteFrequency(69), 440.0f);
    EXPECT_FLOAT_EQ(noteFrequency(81), 880.0f);
    EXPECT_FLOAT_EQ(noteFrequency(57), 220.0f);
    EXPECT_NEAR(noteFrequency(60), 261.626f, 1e-3f);
}

TEST(Sequencer, NotesSoundOnTheirBeatAtTheirPitch) {
    // A beat lasts 0.5 s, so the note starts at 0.5 s, is let go at 1.0 s and has faded by 1.1 s.
    // The windows below stay just clear of these edges.
    const SoundData bar =
        renderMusic(oneBar({{.pitch = 69, .start = 1.0f, .length = 1.0f}}, 0.1f, true));
    EXPECT_EQ(bar.samples.size(), 2u * 44100u);
    EXPECT_EQ(peakIn(bar.samples, 0.0f, 0.499f), 0.0f) << "silent until beat 1";
    EXPECT_GT(peakIn(bar.samples, 0.55f, 0.95f), 0.7f);
    EXPECT_NEAR(crossingsIn(bar.samples, 0.55f, 0.95f), 0.4 * 880, 3);
    EXPECT_EQ(peakIn(bar.samples, 1.101f, 2.0f), 0.0f) << "released 0.1 s after beat 2";
}

TEST(Sequencer, ALoopWrapsTheLastNoteIntoItsStart) {
    // The note runs from 1.75 s to 2.0 s, so its whole 0.5 s release falls past the last beat. A
    // loop keeps its two seconds and adds that tail to its start; a one-shot grows to 2.5 s.
    const std::vector<Note> late{{.pitch = 60, .start = 3.5f, .length = 0.5f}};
    const SoundData loop = renderMusic(oneBar(late, 0.5f, true));
    EXPECT_TRUE(loop.loop);
    EXPECT_EQ(loop.samples.size(), 2u * 44100u);
    EXPECT_GT(peakIn(loop.samples, 0.0f, 0.2f), 0.1f) << "the release rings on at the start";

    const SoundData once = renderMusic(oneBar(late, 0.5f, false));
    EXPECT_FALSE(once.loop);
    EXPECT_NEAR(once.duration(), 2.5f, 1e-3f) << "room for the release after the last beat";
    EXPECT_EQ(peakIn(once.samples, 0.0f, 0.2f), 0.0f);
}

TEST(Sequencer, LayerFrequenciesMoveWithTheNote) {
    // Note 57 is 220 Hz. A layer frequency of 880 is twice the 440 Hz reference, so the layer
    // sounds at 440 Hz and crosses zero 880 times in a second.
    MusicRecipe piece = oneBar({{.pitch = 57, .start = 0.0f, .length = 4.0f}}, 0.0f, true);
    piece.tracks[0].instrument.layers[0].frequency = 880.0f;  // an octave above the note: 440 Hz
    const SoundData s = renderMusic(piece);
    EXPECT_NEAR(crossingsIn(s.samples, 0.5f, 1.5f), 880, 3);
}

// A piece made a few notes a frame and mastered a part at a time must sound exactly as one made
// at once, whatever the slices: the game's own pieces, a slice of one note, of a prime number of
// notes and of most of a track, mastered in small parts, a prime number of samples, or at once.
TEST(MusicRender, SlicedPiecesEqualTheWholeRenderBitForBit) {
    struct Slices {
        std::size_t notes;
        std::size_t samples;
    };
    for (const MusicPiece& piece : musicPieces()) {
        const SoundData whole = renderMusic(piece.recipe());
        for (const Slices slice : {Slices{1, 4096}, Slices{7, 99991}, Slices{250, SIZE_MAX}}) {
            SCOPED_TRACE(std::string(piece.name) + " in slices of " + std::to_string(slice.notes));
            MusicRender render(piece.recipe());
            // Nothing is mastered before every note is in.
            EXPECT_FALSE(render.master(SIZE_MAX));
            // Starts at 1 for the call of renderNotes that returns true, which the loop does not
            // count. A total above 1 shows that at least one call left work over, so the piece
            // really was sliced.
            int slices = 1;
            for (; !render.renderNotes(slice.notes); ++slices) {
            }
            while (!render.master(slice.samples))
                ++slices;
            const SoundData sliced = std::move(render).finish();
            EXPECT_GT(slices, 1);
            EXPECT_EQ(sliced.sampleRate, whole.sampleRate);
            EXPECT_EQ(sliced.loop, whole.loop);
            ASSERT_EQ(sliced.samples.size(), whole.samples.size());
            // Comparing bytes is stricter than ==, which would take 0.0 and -0.0 as equal.
            EXPECT_TRUE(
                std::equal(sliced.samples.begin(), sliced.samples.end(), whole.samples.begin(),
                           [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }));
        }
    }
}

TEST(MusicRender, TracksWithoutNotesAndEmptyPiecesFinish) {
    MusicRecipe piece = oneBar({{.pitch = 69, .start = 0.0f, .length = 1.0f}}, 0.1f, false);
    // Empty tracks at both ends make sure that stepping by notes gets past a track with nothing to
    // render, first or last.
    piece.tracks.insert(piece.tracks.begin(), Track{});
    piece.tracks.push_back(Track{});
    MusicRender render(piece);
    while (!render.renderNotes(1)) {
    }
    // finish() is called without any call of master() before it, so this also covers finishing
    // straight after the notes.
    EXPECT_GT(peakIn(std::move(render).finish().samples, 0.0f, 0.5f), 0.1f);

    MusicRender silent(oneBar({}, 0.1f, true));
    EXPECT_TRUE(silent.renderNotes(1));
    EXPECT_EQ(std::move(silent).finish().samples.size(), 88200u);
}

}  // namespace
}  // namespace tb
