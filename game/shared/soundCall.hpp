#pragma once
// The static registry of the game's fourteen shared audio sources. SoundController fills it
// when it first runs; everyone else plays and stops the sources through it. A source that was
// never published (or whose object is gone) is null, so callers use play()/stop() below.
#include "engine/audio/audio_source.hpp"
#include "engine/core/ref.hpp"

namespace game {

class soundCall {
public:
    soundCall() = delete;

    static inline tb::Ref<tb::AudioSource> menuMusicSound;
    static inline tb::Ref<tb::AudioSource> gameMusicSound;
    static inline tb::Ref<tb::AudioSource> tankBombSound;
    static inline tb::Ref<tb::AudioSource> gunBombSound;
    static inline tb::Ref<tb::AudioSource> tankForwardSound;
    static inline tb::Ref<tb::AudioSource> jetBombSound;
    static inline tb::Ref<tb::AudioSource> jetForward;
    static inline tb::Ref<tb::AudioSource> tankDeathSound;
    static inline tb::Ref<tb::AudioSource> gunDeathSound;
    static inline tb::Ref<tb::AudioSource> ButtonSound;
    static inline tb::Ref<tb::AudioSource> buyButtonSound;
    static inline tb::Ref<tb::AudioSource> moneySound;
    static inline tb::Ref<tb::AudioSource> cannonBombSound;
    static inline tb::Ref<tb::AudioSource> portalSound;

    static void play(const tb::Ref<tb::AudioSource>& source) {
        if (source) source->play();
    }
    static void stop(const tb::Ref<tb::AudioSource>& source) {
        if (source) source->stop();
    }
    // Forgets every source (a new scene, a test).
    static void clear();
};

}  // namespace game
