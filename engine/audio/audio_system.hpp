#pragma once
// The scene's audio device and its clips by name: AudioSource components reach it with
// scene().system<AudioSystem>(). Clips are built from the named generated sounds once, the first
// time a source asks for them; a backend that plays nothing gets the sound's length alone, so no
// samples are made for it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/generated/sound_data.hpp"
#include "engine/audio/audio_backend.hpp"
#include "engine/core/scene_system.hpp"

namespace tb {

class AudioSystem : public SceneSystem {
public:
    using SoundLookup = std::function<std::shared_ptr<const SoundData>(std::string_view name)>;
    using LengthLookup = std::function<std::shared_ptr<const SoundLength>(std::string_view name)>;

    AudioSystem(std::unique_ptr<AudioBackend> backend, SoundLookup sounds,
                LengthLookup lengths = {});

    AudioBackend& backend() { return *backend_; }
    // An invalid clip (silence, with one log line) for a name no sound goes by.
    AudioClipId clip(std::string_view name);

private:
    std::unique_ptr<AudioBackend> backend_;
    SoundLookup sounds_;
    LengthLookup lengths_;
    std::map<std::string, AudioClipId, std::less<>> clips_;
};

}  // namespace tb
