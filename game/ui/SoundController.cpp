#include "game/ui/SoundController.hpp"

#include "game/shared/soundCall.hpp"

namespace game {

namespace {

void setVolume(const tb::Ref<tb::AudioSource>& source, float volume) {
    if (source) source->setVolume(volume);
}

void showSprite(const tb::Ref<tb::UiButton>& button, const tb::Sprite& sprite) {
    if (!button) return;
    if (tb::UiImage* image = button->image()) image->sprite = sprite;
}

}  // namespace

void SoundController::describe(tb::ClassBuilder<SoundController>& b) {
    b.field("musicOnImage", &SoundController::musicOnImage)
        .field("musicOffImage", &SoundController::musicOffImage)
        .field("soundOnImage", &SoundController::soundOnImage)
        .field("soundOffImage", &SoundController::soundOffImage)
        .field("musicButton", &SoundController::musicButton)
        .field("soundButton", &SoundController::soundButton)
        .field("menuMusicSound", &SoundController::menuMusicSound)
        .field("gameMusicSound", &SoundController::gameMusicSound)
        .field("tankBombSound", &SoundController::tankBombSound)
        .field("gunBombSound", &SoundController::gunBombSound)
        .field("tankForwardSound", &SoundController::tankForwardSound)
        .field("jetBombSound", &SoundController::jetBombSound)
        .field("jetForward", &SoundController::jetForward)
        .field("tankDeathSound", &SoundController::tankDeathSound)
        .field("gunDeathSound", &SoundController::gunDeathSound)
        .field("ButtonSound", &SoundController::ButtonSound)
        .field("buyButtonSound", &SoundController::buyButtonSound)
        .field("moneySound", &SoundController::moneySound)
        .field("cannonBombSound", &SoundController::cannonBombSound)
        .field("portalSound", &SoundController::portalSound)
        .method("setVolumeMusic", &SoundController::setVolumeMusic)
        .method("setVolumeSound", &SoundController::setVolumeSound)
        .method("musicOnOff", &SoundController::musicOnOff)
        .method("soundOnOff", &SoundController::soundOnOff);
}

void SoundController::Start() {
    musicBool = true;
    soundBool = true;
    soundCall::menuMusicSound = menuMusicSound;
    soundCall::gameMusicSound = gameMusicSound;
    soundCall::tankBombSound = tankBombSound;
    soundCall::gunBombSound = gunBombSound;
    soundCall::tankForwardSound = tankForwardSound;
    soundCall::jetBombSound = jetBombSound;
    soundCall::jetForward = jetForward;
    soundCall::tankDeathSound = tankDeathSound;
    soundCall::gunDeathSound = gunDeathSound;
    soundCall::ButtonSound = ButtonSound;
    soundCall::buyButtonSound = buyButtonSound;
    soundCall::moneySound = moneySound;
    soundCall::cannonBombSound = cannonBombSound;
    soundCall::portalSound = portalSound;
    // soundBool was just set, so this mutes the effects: every launch starts with them off.
    setVolumeSound();
}

void SoundController::setVolumeSound() {
    soundBool = !soundBool;
    const float on = soundBool ? 1.0f : 0.0f;
    for (const auto* source : {&tankBombSound, &gunBombSound, &jetBombSound, &jetForward,
                               &tankDeathSound, &gunDeathSound, &ButtonSound, &buyButtonSound,
                               &moneySound, &cannonBombSound, &portalSound}) {
        setVolume(*source, on);
    }
    setVolume(tankForwardSound, soundBool ? tankForwardOnVolume : 0.0f);
    soundOnOff();
}

void SoundController::setVolumeMusic() {
    musicBool = !musicBool;
    const float on = musicBool ? 1.0f : 0.0f;
    setVolume(menuMusicSound, on);
    setVolume(gameMusicSound, on);
    musicOnOff();
}

void SoundController::musicOnOff() {
    showSprite(musicButton, musicBool ? musicOnImage : musicOffImage);
}

void SoundController::soundOnOff() {
    showSprite(soundButton, soundBool ? soundOnImage : soundOffImage);
}

}  // namespace game
