// The music and effect toggles and the shared sources, from the game's sound-settings template.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "game/ui/SoundController.hpp"
#include "game/ui/soundCall.hpp"
#include "tests/game/support/ui_fixtures.hpp"

namespace game::testing {
namespace {

struct SoundSlot {
    const char* name;
    tb::Ref<tb::AudioSource> SoundController::*field;
    tb::Ref<tb::AudioSource>* registry;
    bool music;
};

const SoundSlot kSlots[] = {
    {"menuMusicSound", &SoundController::menuMusicSound, &soundCall::menuMusicSound, true},
    {"gameMusicSound", &SoundController::gameMusicSound, &soundCall::gameMusicSound, true},
    {"tankBombSound", &SoundController::tankBombSound, &soundCall::tankBombSound, false},
    {"gunBombSound", &SoundController::gunBombSound, &soundCall::gunBombSound, false},
    {"tankForwardSound", &SoundController::tankForwardSound, &soundCall::tankForwardSound, false},
    {"jetBombSound", &SoundController::jetBombSound, &soundCall::jetBombSound, false},
    {"jetForward", &SoundController::jetForward, &soundCall::jetForward, false},
    {"tankDeathSound", &SoundController::tankDeathSound, &soundCall::tankDeathSound, false},
    {"gunDeathSound", &SoundController::gunDeathSound, &soundCall::gunDeathSound, false},
    {"ButtonSound", &SoundController::ButtonSound, &soundCall::ButtonSound, false},
    {"buyButtonSound", &SoundController::buyButtonSound, &soundCall::buyButtonSound, false},
    {"moneySound", &SoundController::moneySound, &soundCall::moneySound, false},
    {"cannonBombSound", &SoundController::cannonBombSound, &soundCall::cannonBombSound, false},
    {"portalSound", &SoundController::portalSound, &soundCall::portalSound, false},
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
        ASSERT_TRUE(world.tap(std::string("SoundSettings/") + button));
    }
    // Every effect at `on` (the engine sound at its own level), every music source at `music`.
    void expectVolumes(float on, float music) {
        for (const SoundSlot& s : kSlots) {
            const float expected =
                s.music ? music : (std::string(s.name) == "tankForwardSound" ? 0.2f * on : on);
            EXPECT_FLOAT_EQ((controller().*(s.field))->getVolume(), expected) << s.name;
        }
    }

    MenuWorld world;
};

TEST(SoundSettings, PublishesEverySharedSourceUnderItsName) {
    SoundView v;
    for (const SoundSlot& s : kSlots) {
        ASSERT_TRUE(*s.registry) << s.name;
        EXPECT_EQ(s.registry->get(), (v.controller().*(s.field)).get()) << s.name;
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
    soundCall::play(soundCall::tankForwardSound);
    EXPECT_TRUE(soundCall::tankForwardSound->isPlaying());
    EXPECT_FLOAT_EQ(soundCall::tankForwardSound->getVolume(), 0.0f);
    v.press("SoundButton");
    EXPECT_TRUE(soundCall::tankForwardSound->isPlaying());
    EXPECT_FLOAT_EQ(soundCall::tankForwardSound->getVolume(), 0.2f);
}

}  // namespace
}  // namespace game::testing
