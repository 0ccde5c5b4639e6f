/*
 * Checks the NullAudio backend, which keeps source state and playback time but needs no sound
 * device. Sources are reached through owning AudioSourceHandle objects, and commands given through
 * them are recorded as event lines in call order. Time moves when a test calls advance(), so clip
 * ends are exact and need no waiting. Further tests cover handle lifetime, the rejection of bad
 * sounds and 16-bit samples.
 */
#include "engine/audio/null_audio.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/log.hpp"
#include "tests/audio/test_sound.hpp"

namespace tb {
namespace {

using Lines = std::vector<std::string>;

// The member order matters: the clip's initialiser uses both the backend and the samples, so they
// must be declared before it. The clip lasts 0.1 s, which the advance() steps below are chosen
// around.
class NullAudioTest : public ::testing::Test {
protected:
    NullAudio audio;
    std::vector<float> tenthOfASecond = test::sineSamples(22050, 0.1);
    AudioClipId clip = audio.createClip("beep", SoundView(tenthOfASecond, 22050));
};

// Creating a source leaves no line, and the two sources' commands stay interleaved just as they
// were given. A category change is logged under the category's name instead of a source's.
TEST_F(NullAudioTest, RecordsCommandsInOrderWithTheSourceName) {
    AudioSourceHandle engine = audio.createSource("tankForwardSound", clip, AudioCategory::Effect);
    AudioSourceHandle music = audio.createSource("menuMusicSound", clip, AudioCategory::Music);
    music.setLoop(true);
    music.play();
    engine.setVolume(0.2f);
    engine.play();
    engine.setMute(true);
    engine.stop();
    audio.setCategoryVolume(AudioCategory::Music, 0.5f);
    EXPECT_EQ(audio.eventLines(),
              (Lines{"loop menuMusicSound on", "play menuMusicSound", "volume tankForwardSound 0.2",
                     "play tankForwardSound", "mute tankForwardSound on", "stop tankForwardSound",
                     "category music 0.5"}));
}

// Volume starts at 1 and is held to 0..1. NaN needs care because comparisons with it are false, so
// a plain clamp would let it through; here it has to become 0.
TEST_F(NullAudioTest, SourceKeepsItsSettingsAndClampsVolume) {
    AudioSourceHandle s = audio.createSource("s", clip, AudioCategory::Effect);
    EXPECT_EQ(s.volume(), 1.0f);
    const struct {
        float set, expected;
    } cases[] = {{0.25f, 0.25f},
                 {-1.0f, 0.0f},
                 {3.0f, 1.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) {
        s.setVolume(c.set);
        EXPECT_EQ(s.volume(), c.expected) << c.set;
    }
    s.setMute(true);
    s.setLoop(true);
    EXPECT_TRUE(s.muted());
    EXPECT_TRUE(s.loop());
}

// Gain is the product of source and category volume, 0.5 * 0.5 = 0.25. Mute forces it to 0 without
// touching the stored volume, so unmuting brings 0.25 back.
TEST_F(NullAudioTest, GainCombinesVolumeCategoryAndMute) {
    AudioSourceHandle s = audio.createSource("s", clip, AudioCategory::Music);
    s.setVolume(0.5f);
    audio.setCategoryVolume(AudioCategory::Music, 0.5f);
    audio.setCategoryVolume(AudioCategory::Effect, 0.0f);  // another category: no effect here
    EXPECT_FLOAT_EQ(audio.gainOf(*audio.settings(s.id())), 0.25f);
    s.setMute(true);
    EXPECT_EQ(audio.gainOf(*audio.settings(s.id())), 0.0f);
    s.setMute(false);
    EXPECT_FLOAT_EQ(audio.gainOf(*audio.settings(s.id())), 0.25f);
}

// Being inaudible is not being stopped: at volume 0 the source still counts as playing until
// stop().
TEST_F(NullAudioTest, MutedSourceStillPlaysAndStops) {
    AudioSourceHandle s = audio.createSource("s", clip, AudioCategory::Effect);
    s.setVolume(0.0f);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());
}

// The one-shot is alive at 0.05 s and over at 0.11 s. Clearing the events first drops the loop and
// play lines, so the final comparison also shows that a loop passing its end logs nothing.
TEST_F(NullAudioTest, OneShotEndsAfterItsLengthAndLoopPlaysOn) {
    AudioSourceHandle once = audio.createSource("once", clip, AudioCategory::Effect);
    AudioSourceHandle looped = audio.createSource("looped", clip, AudioCategory::Effect);
    looped.setLoop(true);
    once.play();
    looped.play();
    audio.clearEvents();
    audio.advance(0.05);
    EXPECT_TRUE(once.isPlaying());
    audio.advance(0.06);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());
    audio.advance(10.0);
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_EQ(audio.eventLines(), (Lines{"end once"}));
}

// Looping is fixed when play() is called. Turning it on midway does not save the current 0.1 s
// run, but the next run outlasts 0.2 s.
TEST_F(NullAudioTest, LoopChangeAppliesFromTheNextPlay) {
    AudioSourceHandle s = audio.createSource("s", clip, AudioCategory::Effect);
    s.play();
    s.setLoop(true);
    audio.advance(0.2);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    audio.advance(0.2);
    EXPECT_TRUE(s.isPlaying());
}

// In total 0.16 s pass, more than the clip's length, but just 0.08 s since the second play(), so
// the position must have gone back to zero.
TEST_F(NullAudioTest, PlayAgainRestartsFromTheBeginning) {
    AudioSourceHandle s = audio.createSource("s", clip, AudioCategory::Effect);
    s.play();
    audio.advance(0.08);
    s.play();
    audio.advance(0.08);
    EXPECT_TRUE(s.isPlaying());
}

// A source has one owning handle. Moving passes the ownership on without disturbing playback, and
// overwriting the new owner destroys the source. The id is saved up front because the moved-from
// handle is empty. Destroying a playing source logs no stop line.
TEST_F(NullAudioTest, HandleDestroysItsSourceAndMovesOwnership) {
    AudioSourceHandle a = audio.createSource("a", clip, AudioCategory::Effect);
    const AudioSourceId id = a.id();
    a.play();
    AudioSourceHandle b = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b.isPlaying());
    a.play();  // moved-from: does nothing
    b = AudioSourceHandle();
    EXPECT_EQ(audio.settings(id), nullptr);
    EXPECT_FALSE(audio.isPlaying(id));
    EXPECT_EQ(audio.eventLines(), (Lines{"play a"}));
}

// The handle is declared outside the block so that the backend dies first. It must then turn false
// and ignore calls rather than reach into the destroyed backend.
TEST(NullAudioLifetime, HandleOutlivingItsBackendDoesNothing) {
    AudioSourceHandle s;
    {
        NullAudio audio;
        std::vector<float> samples = test::sineSamples(8000, 0.1);
        s = audio.createSource("s", audio.createClip("c", SoundView(samples, 8000)),
                               AudioCategory::Effect);
        s.play();
    }
    EXPECT_FALSE(s);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    s.setVolume(0.5f);
}

// A rejected sound yields an invalid clip id and exactly one log line naming the clip and the
// cause. Sources can still be made from that id: their play() is recorded but nothing plays. The
// vectors are named locals because the table holds views of them.
TEST(AudioClipErrors, BadSoundIsReportedAndItsSourcesStaySilent) {
    const std::vector<float> fine = test::sineSamples(8000, 0.01);
    std::vector<float> withNan = fine;
    withNan[7] = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> none;
    const struct {
        const char* what;
        SoundView sound;
        const char* message;
    } cases[] = {
        {"rate zero", SoundView(fine, 0),
         "sound 'x' cannot be played: sample rate 0 Hz is outside 1000..192000 Hz"},
        {"rate too high", SoundView(fine, 400000),
         "sound 'x' cannot be played: sample rate 400000 Hz is outside 1000..192000 Hz"},
        {"empty", SoundView(none, 8000), "sound 'x' cannot be played: it has no samples"},
        {"nan", SoundView(withNan, 8000),
         "sound 'x' cannot be played: sample 7 is not a finite number"},
    };
    // A fresh backend and log for each case keep the line counts independent.
    for (const auto& c : cases) {
        NullAudio audio;
        LogCapture log;
        const AudioClipId clip = audio.createClip("x", c.sound);
        EXPECT_FALSE(clip.valid()) << c.what;
        ASSERT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_EQ(log.lines()[0], c.message);
        AudioSourceHandle s = audio.createSource("x", clip, AudioCategory::Effect);
        s.play();
        EXPECT_FALSE(s.isPlaying()) << c.what;
        EXPECT_EQ(audio.eventLines(), (Lines{"play x"})) << c.what;
    }
}

// 800 samples at 8000 Hz last 0.1 s, so the two steps check 0.09 s and 0.11 s. Counting bytes
// instead of samples would give twice the length.
TEST(AudioClipFormats, Int16SamplesLoadWithTheirLength) {
    NullAudio audio;
    const std::vector<std::int16_t> samples(800, 1000);
    AudioSourceHandle s = audio.createSource("s", audio.createClip("c", SoundView(samples, 8000)),
                                             AudioCategory::Effect);
    s.play();
    audio.advance(0.09);
    EXPECT_TRUE(s.isPlaying());
    audio.advance(0.02);
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
}  // namespace tb
