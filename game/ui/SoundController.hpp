#pragma once
// Owns the fourteen shared audio sources and the music and effect toggles. When it first runs
// it publishes the sources in the scene's soundCall and mutes the effects. Muting is by volume
// only, and nothing is saved: every launch starts with music on and effects off.
#include "engine/audio/audio_source.hpp"
#include "engine/core/reflection.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/ui_button.hpp"
#include "game/shared/soundCall.hpp"

namespace game {

class SoundController : public tb::ComponentOf<SoundController> {
public:
    bool musicBool = false;  // written by code when it first runs
    bool soundBool = false;  // written by code when it first runs
    tb::Sprite musicOnImage;
    tb::Sprite musicOffImage;
    tb::Sprite soundOnImage;
    tb::Sprite soundOffImage;
    tb::Ref<tb::UiButton> musicButton;
    tb::Ref<tb::UiButton> soundButton;
    tb::Ref<tb::AudioSource> menuMusicSound;
    tb::Ref<tb::AudioSource> gameMusicSound;
    tb::Ref<tb::AudioSource> tankBombSound;
    tb::Ref<tb::AudioSource> gunBombSound;
    tb::Ref<tb::AudioSource> tankForwardSound;
    tb::Ref<tb::AudioSource> jetBombSound;
    tb::Ref<tb::AudioSource> jetForward;
    tb::Ref<tb::AudioSource> tankDeathSound;
    tb::Ref<tb::AudioSource> gunDeathSound;
    tb::Ref<tb::AudioSource> ButtonSound;
    tb::Ref<tb::AudioSource> buyButtonSound;
    tb::Ref<tb::AudioSource> moneySound;
    tb::Ref<tb::AudioSource> cannonBombSound;
    tb::Ref<tb::AudioSource> portalSound;

    static void describe(tb::ClassBuilder<SoundController>& b);

    void Start() override;

    void setVolumeMusic();
    void setVolumeSound();
    void musicOnOff();
    void soundOnOff();

private:
    // Every source of the group at its volume with the group on, or at 0.
    void setGroupVolume(SoundGroup group, bool on);
};

}  // namespace game
