#pragma once
// Turns mono samples into the byte layout of an opened SDL audio device (its rate, sample
// format and channel count), ready to hand to SDL_mixer as a raw chunk: at once, or a part at a
// time for a long piece converted between frames, with the same bytes either way.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/sound_view.hpp"
#include "engine/core/result.hpp"

namespace tb {

struct DeviceFormat {
    int frequency = 44100;
    SDL_AudioFormat format = AUDIO_S16SYS;
    int channels = 2;
};

// One sound's conversion, a part at a time. Only a sound at the device's own rate is converted
// in parts: each frame then becomes its device frame alone, so the parts join exactly. A
// resampled one is converted whole at the first part, since the resampler's parts would not
// join without a seam.
class DeviceConversion {
public:
    // A failure says why the sound cannot be converted for the device.
    static Result<DeviceConversion> start(const SoundView& sound, const DeviceFormat& device);

    // Converts up to `frames` more frames of `sound`, the sound the conversion started with;
    // true once every frame is converted.
    Result<bool> convert(const SoundView& sound, std::size_t frames);
    // The sound's bytes in the device's format, once convert said true.
    std::vector<std::uint8_t> take() &&;

private:
    DeviceConversion(const SDL_AudioCVT& cvt, std::size_t inFrameBytes, bool inParts);

    SDL_AudioCVT cvt_;
    std::size_t inFrameBytes_;
    bool inParts_;
    std::size_t framesIn_ = 0;
    std::vector<std::uint8_t> out_;
};

// The whole conversion in one call; a failure says why it failed.
Result<std::vector<std::uint8_t>> convertForDevice(const SoundView& sound,
                                                   const DeviceFormat& device);

}  // namespace tb
