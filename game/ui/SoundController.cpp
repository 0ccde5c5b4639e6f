/*
 * Ties each entry of soundTable to a source field, then uses that link to register, publish and
 * set the volume of the sources. Each toggle flips its flag, applies the flag to its group of
 * sources and redraws its button. Start has to set the flags and publish before it toggles the
 * effects.
 */
#include "game/ui/SoundController.hpp"

#include <array>
#include <string>

#include "game/shared/soundCall.hpp"

namespace game {

namespace {

// An unassigned source is skipped, so a scene may leave some of the fields empty.
void setVolume(const tb::Ref<tb::AudioSource>& source, float volume) {
    if (source) source->setVolume(volume);
}

void showSprite(const tb::Ref<tb::UiButton>& button, const tb::Sprite& sprite) {
    if (!button) return;
    if (tb::UiImage* image = button->image()) image->sprite = sprite;
}

}  // namespace

// The fourteen source fields, in the order of soundTable, whose names they are registered under.
constexpr std::array<tb::Ref<tb::AudioSource> SoundController::*, soundTable.size()> kSources{
    &SoundController::menuMusicSound,   &SoundController::gameMusicSound,
    &SoundController::tankBombSound,    &SoundController::gunBombSound,
    &SoundController::tankForwardSound, &SoundController::jetBombSound,
    &SoundController::jetForward,       &SoundController::tankDeathSound,
    &SoundController::gunDeathSound,    &SoundController::ButtonSound,
    &SoundController::buyButtonSound,   &SoundController::moneySound,
    &SoundController::cannonBombSound,  &SoundController::portalSound,
};

void SoundController::describe(tb::ClassBuilder<SoundController>& b) {
    b.field("musicOnImage", &SoundController::musicOnImage)
        .field("musicOffImage", &SoundController::musicOffImage)
        .field("soundOnImage", &SoundController::soundOnImage)
        .field("soundOffImage", &SoundController::soundOffImage)
        .field("musicButton", &SoundController::musicButton)
        .field("soundButton", &SoundController::soundButton);
    for (const SoundSlot& slot : soundTable) {
        // The slot's sound picks the field, so kSources must keep the order that soundIndex gives;
        // a swapped pair would register, publish and mute under each other's names.
        b.field(std::string(slot.name), kSources[soundIndex(slot.sound)]);
    }
    b.method("setVolumeMusic", &SoundController::setVolumeMusic)
        .method("setVolumeSound", &SoundController::setVolumeSound)
        .method("musicOnOff", &SoundController::musicOnOff)
        .method("soundOnOff", &SoundController::soundOnOff);
}

void SoundController::Start() {
    // Only the flag is set here: music sources keep the volume they already have until the first
    // music toggle.
    musicBool = true;
    soundBool = true;
    soundCall& registry = soundCall::of(scene());
    for (const SoundSlot& slot : soundTable) {
        registry.publish(slot.sound, this->*kSources[soundIndex(slot.sound)]);
    }
    // soundBool was just set, so this mutes the effects: every launch starts with them off.
    setVolumeSound();
}

void SoundController::setGroupVolume(SoundGroup group, bool on) {
    for (const SoundSlot& slot : soundTable) {
        // Turning a group on restores the table's onVolume, not the level a source had before it
        // was muted.
        if (slot.group == group)
            setVolume(this->*kSources[soundIndex(slot.sound)], on ? slot.onVolume : 0.0f);
    }
}

void SoundController::setVolumeSound() {
    // The flip comes first because both the volumes and the button picture are taken from the new
    // value.
    soundBool = !soundBool;
    setGroupVolume(SoundGroup::effect, soundBool);
    soundOnOff();
}

void SoundController::setVolumeMusic() {
    musicBool = !musicBool;
    setGroupVolume(SoundGroup::music, musicBool);
    musicOnOff();
}

// Changes no state: it only makes the button's picture match musicBool, so calling it alone leaves
// the music as it is.
void SoundController::musicOnOff() {
    showSprite(musicButton, musicBool ? musicOnImage : musicOffImage);
}

void SoundController::soundOnOff() {
    showSprite(soundButton, soundBool ? soundOnImage : soundOffImage);
}

}  // namespace game
