#pragma once
// A sound played from a scene object: a named clip with its volume, loop and category. The
// source stops when its object is deactivated, and keeps its settings while silent. Without an
// audio system in the scene it stays silent and keeps its state.
#include <string>

#include "engine/audio/audio_source_handle.hpp"
#include "engine/core/reflection.hpp"

namespace tb {

class AudioSource : public ComponentOf<AudioSource> {
public:
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool music = false;

    AudioSource() = default;
    AudioSource(const AudioSource& other);

    static void describe(ClassBuilder<AudioSource>& b);

    void play();
    void stop();
    bool isPlaying() const;
    void setVolume(float v);
    float getVolume() const { return volume; }

    void Awake() override;
    void OnDisable() override;

private:
    AudioSourceHandle& handle();
    AudioSourceHandle handle_;
    bool made_ = false;
};

}  // namespace tb
