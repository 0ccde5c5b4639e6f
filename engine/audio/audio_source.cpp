/*
 * Ties a scene object to a source in the audio backend. The backend source is made by handle()
 * when play, stop or setVolume first needs it, from the fields as they are then. Writing to the
 * fields directly after that does not reach it.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>

#include "engine/audio/audio_system.hpp"
#include "engine/core/scene.hpp"

namespace tb {

// The handle and made_ start afresh, so the copy gets a backend source of its own.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      music(other.music) {}

void AudioSource::describe(ClassBuilder<AudioSource>& b) {
    b.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("music", &AudioSource::music)
        .method("Play", &AudioSource::play)
        .method("Stop", &AudioSource::stop);
}

AudioSourceHandle& AudioSource::handle() {
    if (!made_) {
        // Set before the lookup, so a scene without an audio system is asked only once.
        made_ = true;
        if (auto* audio = scene().system<AudioSystem>()) {
            handle_ =
                audio->backend().createSource(object().name(), audio->clip(clip),
                                              music ? AudioCategory::Music : AudioCategory::Effect);
            handle_.setVolume(volume);
            handle_.setLoop(loop);
        }
    }
    return handle_;
}

void AudioSource::play() {
    handle().play();
}

void AudioSource::stop() {
    handle().stop();
}

bool AudioSource::isPlaying() const {
    // Reads handle_ directly, so merely asking does not create a source.
    return handle_.isPlaying();
}

void AudioSource::setVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    handle().setVolume(volume);
}

void AudioSource::Awake() {
    if (playOnAwake) play();
}

void AudioSource::OnDisable() {
    handle_.stop();
}

}  // namespace tb
