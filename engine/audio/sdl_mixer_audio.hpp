#pragma once
// The sound device through SDL_mixer. Each clip becomes one raw chunk in the device's format;
// each playing source has a mixer channel of its own, and more channels are allocated when all
// are busy. Only one may be open at a time, since SDL_mixer drives a single device.
//
// A browser lets a page sound only once the player has touched it, and making its audio costs
// the page a long pause; so there the device can wait for allowDevice() (the first touch or key).
// Until then clips are kept as samples and looping voices wait for the device; a one-shot sound
// played before it is not heard, as the browser would not have played it either.
#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
    // The same backend with its device opened at allowDevice(); a device that does not open
    // then leaves the run silent, said once in the log.
    static std::unique_ptr<SdlMixerAudio> openWhenAllowed();

    ~SdlMixerAudio() override;

    int channelCount() const { return static_cast<int>(channelOwners_.size()); }
    // While the device waits, the rate a browser's device usually has.
    int deviceRate() const override;
    bool deviceWaiting() const override { return state_ == State::Waiting; }
    void allowDevice() override;

protected:
    Result<void> loadClip(AudioClipId clip, const SoundView& sound) override;
    Result<bool> loadClipPart(AudioClipId clip, const SoundView& sound,
                              std::size_t frames) override;
    void startVoice(AudioSourceId source, const AudioSourceSettings& settings) override;
    void stopVoice(AudioSourceId source) override;
    bool voicePlaying(AudioSourceId source) const override;
    void applyGain(AudioSourceId source, const AudioSourceSettings& settings) override;

private:
    enum class State { Waiting, Open, Silent };
    struct Device {
        SdlSubsystems audio;
        DeviceFormat format;
    };
    // The samples of a clip made while the device waits.
    struct KeptSound {
        std::vector<float> floats;
        std::vector<std::int16_t> shorts;
        int sampleRate;
        SoundView view() const;
    };

    explicit SdlMixerAudio(State state) : state_(state) {}
    static Result<Device> openDevice();
    void useDevice(Device device);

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

    State state_;
    std::optional<SdlSubsystems> sdlAudio_;  // quit after the device is closed
    DeviceFormat device_;
    std::unordered_map<std::uint32_t, KeptSound> keptClips_;  // made while the device waits
    std::unordered_set<AudioSourceId> waitingVoices_;         // looping, played while it waits
    std::unordered_map<std::uint32_t, Clip> clips_;
    std::unordered_map<std::uint32_t, DeviceConversion> converting_;  // clips loaded in parts
    std::unordered_map<AudioSourceId, int> voiceChannels_;
    std::vector<AudioSourceId> channelOwners_;  // per mixer channel, 0 when none
};

}  // namespace tb
