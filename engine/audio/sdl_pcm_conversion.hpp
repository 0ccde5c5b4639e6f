#pragma once
// Turns mono samples into the byte layout of an opened SDL audio device (its rate, sample
// format and channel count), ready to hand to SDL_mixer as a raw chunk.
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

// The sound's bytes in the device's format; a failure says why the conversion failed.
Result<std::vector<std::uint8_t>> convertForDevice(const SoundView& sound,
                                                   const DeviceFormat& device);

}  // namespace tb
