/*
 * Runs the SDL mixer backend against SDL's dummy driver, so real channels and device timing are
 * used without audible output. ScopedEnv picks the driver before a device is opened and restores
 * the environment afterwards. The tests follow sources from play to end, channel growth and reuse,
 * and clips reserved first and filled later. Others open the device late through allowDevice(), or
 * make opening fail and check that the run goes on silently. Playback passes in real time here, so
 * the tests wait with SDL_Delay or waitUntilSilent().
 */
#include "engine/audio/sdl_mixer_audio.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/audio/null_audio.hpp"
#include "engine/audio/open_audio.hpp"
#include "engine/core/log.hpp"
#include "tests/audio/test_sound.hpp"

namespace tb {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied before setenv, which may invalidate the pointer getenv returned. The
    // name is kept as a bare pointer, so it must outlive this object; the callers pass literals.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // An empty optional means the variable was not set at all, which differs from being set to
        // an empty string, so it is removed again.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The dummy driver consumes sound in real time, so a one-shot clip really ends.
bool waitUntilSilent(const AudioSourceHandle& source) {
    for (int waited = 0; waited < 5000 && source.isPlaying(); waited += 5)
        SDL_Delay(5);
    return !source.isPlaying();
}

// The driver variable is declared first, so it is set before SetUp() opens the device and restored
// after the backend has been destroyed. Opening sits in SetUp() because ASSERT macros need a
// function returning void; if one fails there, the test body is skipped.
class SdlMixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Result<std::unique_ptr<SdlMixerAudio>> opened = SdlMixerAudio::open();
        ASSERT_TRUE(opened) << opened.error();
        audio = std::move(*opened);
        clip = audio->createClip("beep", SoundView(shortBeep, 22050));
        ASSERT_TRUE(clip.valid());
    }

    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    std::vector<float> shortBeep = test::sineSamples(22050, 0.05);
    std::unique_ptr<SdlMixerAudio> audio;
    AudioClipId clip;
};

// The clip lasts 50 ms, so still playing after 120 ms means it has gone round more than once.
TEST_F(SdlMixerAudioTest, PlaysAGeneratedClipUntilStopped) {
    AudioSourceHandle s = audio->createSource("beep", clip, AudioCategory::Effect);
    s.setLoop(true);
    s.setVolume(0.3f);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    SDL_Delay(120);  // longer than the clip: it loops
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(SdlMixerAudioTest, OneShotEndsByItself) {
    AudioSourceHandle s = audio->createSource("beep", clip, AudioCategory::Effect);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(waitUntilSilent(s));
}

TEST_F(SdlMixerAudioTest, Int16ClipPlays) {
    const std::vector<std::int16_t> samples(4410, 3000);
    AudioSourceHandle s = audio->createSource(
        "s", audio->createClip("int16", SoundView(samples, 44100)), AudioCategory::Music);
    s.play();
    EXPECT_TRUE(s.isPlaying());
}

// The count is read before the loop because the backend has to add channels as sources start.
// Looping keeps the early sources busy, so none of their channels comes free for a later one.
// Handles move when the vector grows, and that must not stop them.
TEST_F(SdlMixerAudioTest, MoreSourcesThanChannelsAllPlay) {
    std::vector<AudioSourceHandle> sources;
    const int count = audio->channelCount() + 5;
    for (int i = 0; i < count; ++i) {
        sources.push_back(
            audio->createSource("s" + std::to_string(i), clip, AudioCategory::Effect));
        sources.back().setLoop(true);
        sources.back().play();
    }
    EXPECT_GE(audio->channelCount(), count);
    for (const AudioSourceHandle& s : sources)
        EXPECT_TRUE(s.isPlaying());
}

// A source that remembered just its channel number would now act on someone else's sound.
// Stopping, silencing and finally destroying the finished source must all leave the second one
// playing.
TEST_F(SdlMixerAudioTest, SourceWhoseChannelWasReusedNoLongerControlsIt) {
    AudioSourceHandle first = audio->createSource("first", clip, AudioCategory::Effect);
    first.play();
    ASSERT_TRUE(waitUntilSilent(first));
    AudioSourceHandle second = audio->createSource("second", clip, AudioCategory::Effect);
    second.setLoop(true);
    second.play();  // takes the channel the first one played on
    EXPECT_FALSE(first.isPlaying());
    first.stop();
    first.setVolume(0.0f);
    EXPECT_TRUE(second.isPlaying());
    first = AudioSourceHandle();
    EXPECT_TRUE(second.isPlaying());
}

// The refusal must also leave the first backend working, which the last lines confirm by playing
// through it.
TEST_F(SdlMixerAudioTest, SecondOpenWhileOpenIsRefused) {
    const Result<std::unique_ptr<SdlMixerAudio>> again = SdlMixerAudio::open();
    EXPECT_FALSE(again);
    EXPECT_EQ(again.error(), "the audio device is already open");
    AudioSourceHandle s = audio->createSource("s", clip, AudioCategory::Effect);
    s.play();
    EXPECT_TRUE(s.isPlaying());
}

TEST(SdlMixerAudioOpen, MissingDriverIsReportedNotFatal) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    const Result<std::unique_ptr<SdlMixerAudio>> opened = SdlMixerAudio::open();
    EXPECT_FALSE(opened);
    EXPECT_NE(opened.error().find("SDL audio did not start"), std::string::npos) << opened.error();
    EXPECT_NE(opened.error().find("no-such-driver"), std::string::npos) << opened.error();
}

// The failure becomes a log line and a NullAudio, so the caller gets a usable backend either way.
TEST(SdlMixerAudioOpen, FallsBackToSilentBackend) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    std::unique_ptr<AudioBackend> audio = openAudioOrSilent(false);
    ASSERT_TRUE(audio);
    EXPECT_NE(dynamic_cast<NullAudio*>(audio.get()), nullptr);
    EXPECT_TRUE(log.contains("running without sound: SDL audio did not start"));
}

// A piece made between frames: the source asked to play before it came is voiced on the device
// once it does, and one-shot sources of it really end.
TEST_F(SdlMixerAudioTest, ASourceOfAClipStillBeingMadePlaysWhenItComes) {
    // The reserved id can be given to a source before there are any samples. play() is remembered
    // and the source reports playing while it waits, so filling the clip starts it without a
    // second play().
    const AudioClipId later = audio->reserveClip();
    AudioSourceHandle s = audio->createSource("menuMusic", later, AudioCategory::Music);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    audio->fillClip(later, "menuMusic", SoundView(std::span<const float>(shortBeep), 22050));
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(waitUntilSilent(s));
    s.play();
    EXPECT_TRUE(s.isPlaying());
}

// A piece at the device's rate is converted a part a call; its waiting source is voiced once the
// last part is in.
TEST_F(SdlMixerAudioTest, AClipFilledInPartsPlaysOnceTheLastIsIn) {
    // Working at the device's own rate avoids resampling, which is what makes conversion in parts
    // possible.
    const int rate = audio->deviceRate();
    const std::vector<float> beep = test::sineSamples(rate, 0.05);
    const AudioClipId later = audio->reserveClip();
    AudioSourceHandle s = audio->createSource("menuMusic", later, AudioCategory::Music);
    s.play();
    const SoundView sound(std::span<const float>(beep), rate);
    constexpr std::size_t kPart = 256;
    // Starts at 1 because the call that returns true ends the loop without being counted. The
    // second condition bounds the loop should the clip never be finished.
    std::size_t calls = 1;
    while (!audio->fillClipPart(later, "menuMusic", sound, kPart) && calls < beep.size())
        ++calls;
    // Rounded up, as the last part may be short: 2400 samples at 48000 Hz would take 10 calls of
    // 256.
    EXPECT_EQ(calls, (beep.size() + kPart - 1) / kPart);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(waitUntilSilent(s));
}

// A device that waits for the player's first touch: what is made and played before it opens is
// heard once it does, the looping sounds that is; a one-shot from before is not.
struct WaitingDevice : ::testing::Test {
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    std::unique_ptr<SdlMixerAudio> audio = SdlMixerAudio::openWhenAllowed();
    std::vector<float> beep = test::sineSamples(22050, 0.05);
    std::vector<std::int16_t> hum = std::vector<std::int16_t>(2205, 3000);
};

// While waiting, a rate of 48000 is reported and there are no channels. A one-shot's play() is
// dropped, a loop's is remembered, and stop() cancels a remembered one. Opening the device voices
// what is still remembered, so just the engine sounds. The hum lasts 100 ms, less than the 120 ms
// delay.
TEST_F(WaitingDevice, PlaysItsWaitingLoopsOnceAllowed) {
    EXPECT_TRUE(audio->deviceWaiting());
    EXPECT_EQ(audio->deviceRate(), 48000);
    const AudioClipId beepClip = audio->createClip("beep", SoundView(beep, 22050));
    const AudioClipId humClip = audio->createClip("hum", SoundView(hum, 22050));
    ASSERT_TRUE(beepClip.valid());
    ASSERT_TRUE(humClip.valid());
    AudioSourceHandle shot = audio->createSource("shot", beepClip, AudioCategory::Effect);
    AudioSourceHandle engine = audio->createSource("engine", humClip, AudioCategory::Effect);
    AudioSourceHandle stopped = audio->createSource("stopped", beepClip, AudioCategory::Effect);
    engine.setLoop(true);
    stopped.setLoop(true);
    shot.play();
    engine.play();
    stopped.play();
    stopped.stop();
    EXPECT_FALSE(shot.isPlaying());
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_EQ(audio->channelCount(), 0);

    audio->allowDevice();
    EXPECT_FALSE(audio->deviceWaiting());
    // The opened device may settle on a different rate, so any non-zero value will do.
    EXPECT_NE(audio->deviceRate(), 0);
    SDL_Delay(120);  // longer than the clip: the engine's voice loops
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_FALSE(shot.isPlaying());
    EXPECT_FALSE(stopped.isPlaying());
    // The clips kept while it waited play as any other.
    shot.play();
    EXPECT_TRUE(shot.isPlaying());
    EXPECT_TRUE(waitUntilSilent(shot));
    audio->allowDevice();  // once is enough
    EXPECT_TRUE(engine.isPlaying());
}

// The inner ScopedEnv breaks the driver for the allowDevice() call alone. Afterwards the backend
// is no longer waiting, its rate is 0 and the loop it had remembered stops counting as playing.
TEST_F(WaitingDevice, ThatDoesNotOpenLeavesTheRunSilent) {
    const AudioClipId beepClip = audio->createClip("beep", SoundView(beep, 22050));
    AudioSourceHandle engine = audio->createSource("engine", beepClip, AudioCategory::Effect);
    engine.setLoop(true);
    engine.play();
    LogCapture log;
    {
        ScopedEnv broken("SDL_AUDIODRIVER", "no-such-driver");
        audio->allowDevice();
    }
    EXPECT_TRUE(log.contains("running without sound: SDL audio did not start"));
    EXPECT_FALSE(audio->deviceWaiting());
    EXPECT_EQ(audio->deviceRate(), 0);
    EXPECT_FALSE(engine.isPlaying());
    engine.play();
    EXPECT_FALSE(engine.isPlaying());
    // A piece made later is taken, and as silent.
    const AudioClipId later = audio->reserveClip();
    // One part of 64 samples out of over a thousand already reports completion, so a caller that
    // repeats until true does not loop forever on a silent run.
    EXPECT_TRUE(audio->fillClipPart(later, "menuMusic", SoundView(beep, 22050), 64));
}

// With a working driver the flag decides: false gives the SDL backend, true gives the silent one
// even though a device could be opened.
TEST(SdlMixerAudioOpen, OpensTheDeviceWhenThereIsOne) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::unique_ptr<AudioBackend> audio = openAudioOrSilent(false);
    EXPECT_NE(dynamic_cast<SdlMixerAudio*>(audio.get()), nullptr);
    EXPECT_NE(dynamic_cast<NullAudio*>(openAudioOrSilent(true).get()), nullptr);
}

}  // namespace
}  // namespace tb
