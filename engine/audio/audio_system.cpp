#include "engine/audio/audio_system.hpp"

#include "engine/core/log.hpp"

namespace tb {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, SoundLookup sounds,
                         LengthLookup lengths)
    : backend_(std::move(backend)), sounds_(std::move(sounds)), lengths_(std::move(lengths)) {}

AudioClipId AudioSystem::clip(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    AudioClipId id{};
    const bool lengthOnly = lengths_ && !backend_->playsSamples();
    if (auto length = lengthOnly ? lengths_(name) : nullptr) {
        id = backend_->createClip(name, SoundView(length->frames, length->sampleRate));
    } else if (auto sound = !lengthOnly && sounds_ ? sounds_(name) : nullptr) {
        id = backend_->createClip(
            name, SoundView(std::span<const float>(sound->samples), sound->sampleRate));
    } else {
        log::error("no sound is called '" + std::string(name) + "'");
    }
    clips_.emplace(std::string(name), id);
    return id;
}

}  // namespace tb
