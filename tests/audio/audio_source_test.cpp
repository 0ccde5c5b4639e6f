/*
 * Drives AudioSource components in a real Scene with a NullAudio backend, so playback is observed
 * without a device. A component's play, stop and volume calls pass through the AudioSystem to the
 * backend, which logs them as text lines. The AudioSystem finds sounds by clip name through a
 * function given to it, and the tests supply small ones that know just "tone".
 */
#include "engine/audio/audio_source.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_components.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_audio.hpp"
#include "engine/core/scene.hpp"

namespace tb {
namespace {

using ::testing::Contains;

// The backend's ownership moves into the AudioSystem and so into the scene. The raw pointer is
// taken before the move and stays usable while the scene keeps that system.
struct AudioSourceFixture : ::testing::Test {
    Scene scene;
    NullAudio* audio = nullptr;
    AudioSourceFixture() {
        registerAudioComponents();
        auto backend = std::make_unique<NullAudio>();
        audio = backend.get();
        auto tone = std::make_shared<SoundData>();
        tone->samples.assign(4410, 0.25f);
        scene.addSystem(std::make_unique<AudioSystem>(
            std::move(backend),
            [tone](std::string_view name) { return name == "tone" ? tone : nullptr; }));
    }
    // Adds a source on a new object. The object's name is what shows up in the event lines; the
    // clip name is what the lookup receives.
    AudioSource& source(const std::string& name, bool loop) {
        auto& s = scene.createObject(name).addComponent<AudioSource>();
        s.clip = "tone";
        s.loop = loop;
        return s;
    }
};

TEST_F(AudioSourceFixture, PlaysStopsAndSetsVolumeThroughTheBackend) {
    AudioSource& engine = source("tankForwardSound", true);
    engine.play();
    EXPECT_TRUE(engine.isPlaying());
    engine.setVolume(0.2f);
    engine.stop();
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_THAT(audio->eventLines(), Contains("play tankForwardSound"));
    EXPECT_THAT(audio->eventLines(), Contains("volume tankForwardSound 0.2"));
    EXPECT_THAT(audio->eventLines(), Contains("stop tankForwardSound"));
}

TEST_F(AudioSourceFixture, DeactivationStopsTheSound) {
    AudioSource& music = source("gameMusicSound", true);
    music.play();
    music.object().setActive(false);
    EXPECT_FALSE(music.isPlaying());
}

// The original is switched off and never played, so a voice shared between the two would show up
// as the original playing.
TEST_F(AudioSourceFixture, ACopyHasItsOwnVoice) {
    AudioSource& shot = source("gunBombSound", false);
    shot.object().setActive(false);
    SceneObject& copy = scene.instantiate(shot.object());
    copy.setActive(true);
    AudioSource* copied = copy.getComponent<AudioSource>();
    copied->play();
    EXPECT_TRUE(copied->isPlaying());
    EXPECT_FALSE(shot.isPlaying());
}

// The fixture's lookup returns null for this name, and play() has to cope with that.
TEST_F(AudioSourceFixture, AnUnknownClipIsSilentNotACrash) {
    AudioSource& s = source("odd", false);
    s.clip = "no such sound";
    s.play();
    EXPECT_FALSE(s.isPlaying());
}

// The system gets a second function that supplies lengths. 4410 frames at 44100 Hz last 0.1 s, so
// the shot still plays at 0.09 s and has ended at 0.11 s. The counter proves that the sample maker
// was not called to learn this.
TEST(SilentAudioSystem, MakesNoSamplesAndEndsOneShotsAfterTheirLength) {
    registerAudioComponents();
    Scene scene;
    auto backend = std::make_unique<NullAudio>();
    NullAudio& audio = *backend;
    int samplesMade = 0;
    scene.addSystem(std::make_unique<AudioSystem>(
        std::move(backend),
        [&samplesMade](std::string_view) {
            ++samplesMade;
            return std::make_shared<SoundData>();
        },
        [](std::string_view name) {
            return name == "tone" ? std::make_shared<SoundLength>(SoundLength{44100, 4410, false})
                                  : nullptr;
        }));
    auto& shot = scene.createObject("shot").addComponent<AudioSource>();
    shot.clip = "tone";
    shot.play();
    EXPECT_TRUE(shot.isPlaying());
    audio.advance(0.09);
    EXPECT_TRUE(shot.isPlaying());
    audio.advance(0.02);
    EXPECT_FALSE(shot.isPlaying());
    EXPECT_EQ(samplesMade, 0);
}

}  // namespace
}  // namespace tb
