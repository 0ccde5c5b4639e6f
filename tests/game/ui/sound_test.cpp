// The music and effect toggles and the shared sources, from the game's sound-settings template.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "game/shared/soundCall.hpp"
#include "game/ui/SoundController.hpp"
#include "tests/game/support/ui_fixtures.hpp"

namespace game::testing {
namespace {

// Boots the menu world, presses its two sound toggles and checks the resulting volumes, icons and
// registry entries. A table ties each AudioSource field of SoundController to its Sound value and
// its group, so the same loops cover music and effects. SoundView owns the world and gives the
// tests the controller, the icons and the presses; each test builds its own, so toggle state
// carries over only within a test.
struct SoundSlot {
    const char* name;
    // Pointer to member: it names the field without an object, and is applied to a booted
    // controller with .* when a check runs.
    tb::Ref<tb::AudioSource> SoundController::*field;
    Sound sound;
    bool music;
};

// A source left out of this table is skipped by both the registry check and the volume checks.
const SoundSlot kSlots[] = {
    {"menuMusicSound", &SoundController::menuMusicSound, Sound::menuMusicSound, true},
    {"gameMusicSound", &SoundController::gameMusicSound, Sound::gameMusicSound, true},
    {"tankBombSound", &SoundController::tankBombSound, Sound::tankBombSound, false},
    {"gunBombSound", &SoundController::gunBombSound, Sound::gunBombSound, false},
    {"tankForwardSound", &SoundController::tankForwardSound, Sound::tankForwardSound, false},
    {"jetBombSound", &SoundController::jetBombSound, Sound::jetBombSound, false},
    {"jetForward", &SoundController::jetForward, Sound::jetForward, false},
    {"tankDeathSound", &SoundController::tankDeathSound, Sound::tankDeathSound, false},
    {"gunDeathSound", &SoundController::gunDeathSound, Sound::gunDeathSound, false},
    {"ButtonSound", &SoundController::ButtonSound, Sound::ButtonSound, false},
    {"buyButtonSound", &SoundController::buyButtonSound, Sound::buyButtonSound, false},
    {"moneySound", &SoundController::moneySound, Sound::moneySound, false},
    {"cannonBombSound", &SoundController::cannonBombSound, Sound::cannonBombSound, false},
    {"portalSound", &SoundController::portalSound, Sound::portalSound, false},
};

class SoundView {
public:
    SoundView() { world.boot(); }
    SoundController& controller() { return world.component<SoundController>("SoundSettings"); }
    const tb::Sprite& icon(const char* button) {
        return world.component<tb::UiImage>(std::string("SoundSettings/") + button + "/Icon")
            .sprite;
    }
    void press(const char* button) {
        // A failed tap ends only this helper; the calling test runs on, so its later checks can
        // fail too.
        ASSERT_TRUE(world.tap(std::string("SoundSettings/") + button));
    }
    // Every effect at `on` (the engine sound at its own level), every music source at `music`.
    void expectVolumes(float on, float music) {
        for (const SoundSlot& s : kSlots) {
            // tankForwardSound scales to a fifth: with on at 1 it is expected at 0.2, with on at 0
            // it is silent like the rest.
            const float expected =
                s.music ? music : (std::string(s.name) == "tankForwardSound" ? 0.2f * on : on);
            EXPECT_FLOAT_EQ((controller().*(s.field))->getVolume(), expected) << s.name;
        }
    }

    MenuWorld world;
};

TEST(SoundSettings, PublishesEverySharedSourceUnderItsName) {
    SoundView v;
    const soundCall& registry = soundCall::of(v.world.scene());
    for (const SoundSlot& s : kSlots) {
        // Checked before the comparison below, since two null pointers would compare equal and
        // pass.
        ASSERT_TRUE(registry.source(s.sound)) << s.name;
        EXPECT_EQ(registry.source(s.sound), (v.controller().*(s.field)).get()) << s.name;
    }
}

TEST(SoundSettings, EffectsStartMutedAndMusicKeepsItsAuthoredVolume) {
    SoundView v;
    EXPECT_TRUE(v.controller().musicBool);
    EXPECT_FALSE(v.controller().soundBool);
    v.expectVolumes(0.0f, 0.6f);
    EXPECT_EQ(v.icon("SoundButton"), v.controller().soundOffImage);
    EXPECT_EQ(v.icon("MusicButton"), v.controller().musicOnImage) << "authored sprite, untouched";
}

TEST(SoundSettings, EachPressTogglesItsGroup) {
    struct Step {
        const char* button;
        float effects, music;
        bool soundOn, musicOn;
    };
    // The steps build on one another in a single world, starting from effects off and music at
    // 0.6. The first press leaves music at 0.6; after music has been switched off and on again it
    // is expected at 1.0, not back at 0.6.
    const Step steps[] = {
        {"SoundButton", 1.0f, 0.6f, true, true},
        {"MusicButton", 1.0f, 0.0f, true, false},
        {"SoundButton", 0.0f, 0.0f, false, false},
        {"MusicButton", 0.0f, 1.0f, false, true},
    };
    SoundView v;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        v.press(s.button);
        v.expectVolumes(s.effects, s.music);
        EXPECT_EQ(v.icon("SoundButton"),
                  s.soundOn ? v.controller().soundOnImage : v.controller().soundOffImage);
        EXPECT_EQ(v.icon("MusicButton"),
                  s.musicOn ? v.controller().musicOnImage : v.controller().musicOffImage);
    }
}

TEST(SoundSettings, ASourcePlayedWhileMutedIsHeardOnceEffectsAreOn) {
    SoundView v;
    // Played before any press, so the source runs at volume 0; the press must raise it to 0.2
    // without stopping it.
    soundCall::play(v.world.scene(), Sound::tankForwardSound);
    tb::AudioSource& engine = *soundCall::of(v.world.scene()).source(Sound::tankForwardSound);
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_FLOAT_EQ(engine.getVolume(), 0.0f);
    v.press("SoundButton");
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_FLOAT_EQ(engine.getVolume(), 0.2f);
}

}  // namespace
}  // namespace game::testing
