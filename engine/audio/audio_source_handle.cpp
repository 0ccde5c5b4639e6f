/*
 * Passes each call on to the backend with the source id it holds, and destroys that source on
 * release. Ownership moves with the handle, so one source is not destroyed by two handles. Without
 * a backend, commands do nothing and queries give 0 or false.
 */
#include "engine/audio/audio_source_handle.hpp"

#include <utility>

#include "engine/audio/audio_backend.hpp"

namespace tb {

AudioSourceHandle::AudioSourceHandle(AudioBackend& backend, AudioSourceId source)
    : backend_(&backend), source_(source) {}

// std::exchange empties the other handle as it is read, so its destructor leaves the source alone.
AudioSourceHandle::AudioSourceHandle(AudioSourceHandle&& other) noexcept
    : backend_(std::exchange(other.backend_, nullptr)), source_(std::exchange(other.source_, 0)) {}

AudioSourceHandle& AudioSourceHandle::operator=(AudioSourceHandle&& other) noexcept {
    if (this != &other) {
        // The source held so far goes first; overwriting its id would leave it in the backend
        // without an owner.
        release();
        backend_ = std::exchange(other.backend_, nullptr);
        source_ = std::exchange(other.source_, 0);
    }
    return *this;
}

AudioSourceHandle::~AudioSourceHandle() {
    release();
}

void AudioSourceHandle::release() {
    if (backend_) backend_->destroySource(source_);
    // Cleared so that a second release, such as the destructor's, does nothing.
    backend_ = nullptr;
    source_ = 0;
}

void AudioSourceHandle::play() {
    if (backend_) backend_->play(source_);
}

void AudioSourceHandle::stop() {
    if (backend_) backend_->stop(source_);
}

bool AudioSourceHandle::isPlaying() const {
    return backend_ && backend_->isPlaying(source_);
}

void AudioSourceHandle::setVolume(float volume) {
    if (backend_) backend_->setVolume(source_, volume);
}

float AudioSourceHandle::volume() const {
    const AudioSourceSettings* s = settings();
    return s ? s->volume : 0.0f;
}

void AudioSourceHandle::setMute(bool muted) {
    if (backend_) backend_->setMute(source_, muted);
}

bool AudioSourceHandle::muted() const {
    const AudioSourceSettings* s = settings();
    return s && s->muted;
}

void AudioSourceHandle::setLoop(bool loop) {
    if (backend_) backend_->setLoop(source_, loop);
}

bool AudioSourceHandle::loop() const {
    const AudioSourceSettings* s = settings();
    return s && s->loop;
}

AudioSourceHandle::operator bool() const {
    // Asks the backend rather than testing the id, so it is also false once the source was
    // destroyed there directly.
    return settings() != nullptr;
}

const AudioSourceSettings* AudioSourceHandle::settings() const {
    return backend_ ? backend_->settings(source_) : nullptr;
}

}  // namespace tb
