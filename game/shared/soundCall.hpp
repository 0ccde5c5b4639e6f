#pragma once
// The registry of the game's fourteen shared audio sources, one per scene. SoundController
// publishes them when it first runs; everyone else plays and stops them by their name here,
// without a reference of their own. A source that was never published (or whose object is gone)
// plays and stops as nothing, and so does every source of a scene with no registry yet.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/audio/audio_source.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"

namespace game {

// The sources, by the names the sound settings' fields and every caller know them by.
enum class Sound : std::uint8_t {
    menuMusicSound,
    gameMusicSound,
    tankBombSound,
    gunBombSound,
    tankForwardSound,
    jetBombSound,
    jetForward,
    tankDeathSound,
    gunDeathSound,
    ButtonSound,
    buyButtonSound,
    moneySound,
    cannonBombSound,
    portalSound,
};

enum class SoundGroup : std::uint8_t { music, effect };

struct SoundSlot {
    Sound sound;
    std::string_view name;  // the sound settings' field of the same name fills it
    SoundGroup group;       // which toggle mutes it
    float onVolume;         // its volume while its group is switched on
};

// The one list of the shared sources, in the order they are published.
inline constexpr std::array<SoundSlot, 14> soundTable{{
    {Sound::menuMusicSound, "menuMusicSound", SoundGroup::music, 1.0f},
    {Sound::gameMusicSound, "gameMusicSound", SoundGroup::music, 1.0f},
    {Sound::tankBombSound, "tankBombSound", SoundGroup::effect, 1.0f},
    {Sound::gunBombSound, "gunBombSound", SoundGroup::effect, 1.0f},
    {Sound::tankForwardSound, "tankForwardSound", SoundGroup::effect, 0.2f},
    {Sound::jetBombSound, "jetBombSound", SoundGroup::effect, 1.0f},
    {Sound::jetForward, "jetForward", SoundGroup::effect, 1.0f},
    {Sound::tankDeathSound, "tankDeathSound", SoundGroup::effect, 1.0f},
    {Sound::gunDeathSound, "gunDeathSound", SoundGroup::effect, 1.0f},
    {Sound::ButtonSound, "ButtonSound", SoundGroup::effect, 1.0f},
    {Sound::buyButtonSound, "buyButtonSound", SoundGroup::effect, 1.0f},
    {Sound::moneySound, "moneySound", SoundGroup::effect, 1.0f},
    {Sound::cannonBombSound, "cannonBombSound", SoundGroup::effect, 1.0f},
    {Sound::portalSound, "portalSound", SoundGroup::effect, 1.0f},
}};

constexpr std::size_t soundIndex(Sound sound) {
    return static_cast<std::size_t>(sound);
}
constexpr const SoundSlot& soundSlot(Sound sound) {
    return soundTable[soundIndex(sound)];
}

namespace detail {
constexpr bool soundTableInEnumOrder() {
    for (std::size_t i = 0; i < soundTable.size(); ++i) {
        if (soundIndex(soundTable[i].sound) != i) return false;
    }
    return true;
}
}  // namespace detail
static_assert(detail::soundTableInEnumOrder(), "each row of soundTable sits at its sound's index");

class soundCall : public tb::SceneSystem {
public:
    // The scene's registry, made on first use. Not from inside a system's turn (a contact or an
    // ads report): the registry must exist by then, and play and stop below never make one.
    static soundCall& of(tb::Scene& scene);

    static void play(const tb::Scene& scene, Sound sound);
    static void stop(const tb::Scene& scene, Sound sound);

    void publish(Sound sound, tb::Ref<tb::AudioSource> source);
    // Null when the source was never published or is gone.
    tb::AudioSource* source(Sound sound) const { return sources_[soundIndex(sound)].get(); }

private:
    std::array<tb::Ref<tb::AudioSource>, soundTable.size()> sources_;
};

}  // namespace game
