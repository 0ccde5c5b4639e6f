#pragma once
// Turns mono samples into the byte layout of an opened SDL audio device (its rate, sample
// format and channel count), ready to hand to SDL_mixer as a raw chunk.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/sound_view.hpp"

namespace tb {

struct DeviceFormat {
    int frequency = 44100;
    SDL_AudioFormat format = AUDIO_S16SYS;
    int channels = 2;
};

struct ConvertedPcm {
    std::vector<std::uint8_t> bytes;
    // Empty on success; otherwise why the conversion failed, and bytes is empty.
    std::string error;
};

ConvertedPcm convertForDevice(const SoundView& sound, const DeviceFormat& device);

}  // namespace tb
