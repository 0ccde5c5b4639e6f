#pragma once
// The sound device through SDL_mixer. Each clip becomes one raw chunk in the device's format;
// each playing source has a mixer channel of its own, and more channels are allocated when all
// are busy. Only one may be open at a time, since SDL_mixer drives a single device.
#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/sdl_pcm_conversion.hpp"
#include "engine/core/result.hpp"
#include "engine/platform/sdl_subsystems.hpp"

namespace tb {

class SdlMixerAudio final : public AudioBackend {
public:
    // Opens the default device, with SDL audio up until the backend goes. Never throws: without
    // a device (no sound card, a driver that is not there) the failure says why.
    static Result<std::unique_ptr<SdlMixerAudio>> open();

    ~SdlMixerAudio() override;

    int channelCount() const { return static_cast<int>(channelOwners_.size()); }
    int deviceRate() const override { return device_.frequency; }

protected:
    Result<void> loadClip(AudioClipId clip, const SoundView& sound) override;
    Result<bool> loadClipPart(AudioClipId clip, const SoundView& sound,
                              std::size_t frames) override;
    void startVoice(AudioSourceId source, const AudioSourceSettings& settings) override;
    void stopVoice(AudioSourceId source) override;
    bool voicePlaying(AudioSourceId source) const override;
    void applyGain(AudioSourceId source, const AudioSourceSettings& settings) override;

private:
    SdlMixerAudio(SdlSubsystems audio, const DeviceFormat& device);

    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    struct Clip {
        std::vector<std::uint8_t> pcm;  // the chunk plays straight from here
        std::unique_ptr<Mix_Chunk, ChunkFree> chunk;
    };

    // The chunk of a clip from its converted bytes.
    Result<void> keepClip(AudioClipId clip, std::vector<std::uint8_t> pcm);
    // The channel the source's voice plays on, or -1 once another source has taken it over.
    int ownedChannel(AudioSourceId source) const;
    int freeChannel();

    SdlSubsystems sdlAudio_;  // quit after the device is closed
    DeviceFormat device_;
    std::unordered_map<std::uint32_t, Clip> clips_;
    std::unordered_map<std::uint32_t, DeviceConversion> converting_;  // clips loaded in parts
    std::unordered_map<AudioSourceId, int> voiceChannels_;
    std::vector<AudioSourceId> channelOwners_;  // per mixer channel, 0 when none
};

}  // namespace tb
