#pragma once
// Owns one source of an audio backend: the source is destroyed with the handle. A handle that
// outlives its backend, or a default one, does nothing and reports not playing.
#include "engine/audio/audio_types.hpp"
#include "engine/core/ref.hpp"

namespace tb {

class AudioBackend;

class AudioSourceHandle {
public:
    AudioSourceHandle() = default;
    AudioSourceHandle(AudioBackend& backend, AudioSourceId source);
    AudioSourceHandle(AudioSourceHandle&& other) noexcept;
    AudioSourceHandle& operator=(AudioSourceHandle&& other) noexcept;
    AudioSourceHandle(const AudioSourceHandle&) = delete;
    AudioSourceHandle& operator=(const AudioSourceHandle&) = delete;
    ~AudioSourceHandle();

    void play();
    void stop();
    bool isPlaying() const;
    void setVolume(float volume);
    float volume() const;
    void setMute(bool muted);
    bool muted() const;
    void setLoop(bool loop);
    bool loop() const;

    AudioSourceId id() const { return source_; }
    explicit operator bool() const;

private:
    void release();
    const AudioSourceSettings* settings() const;

    Ref<AudioBackend> backend_;
    AudioSourceId source_ = 0;
};

}  // namespace tb
