#include "engine/audio/sdl_pcm_conversion.hpp"

#include <climits>
#include <cstring>

namespace tb {

Result<std::vector<std::uint8_t>> convertForDevice(const SoundView& sound,
                                                   const DeviceFormat& device) {
    const SDL_AudioFormat from =
        sound.format() == SampleFormat::Float32 ? AUDIO_F32SYS : AUDIO_S16SYS;
    SDL_AudioCVT cvt;
    // SDL_AudioCVT rather than SDL_AudioStream: the stream drops the tail of a clip on flush.
    if (SDL_BuildAudioCVT(&cvt, from, 1, sound.sampleRate(), device.format,
                          static_cast<Uint8>(device.channels), device.frequency) < 0) {
        return fail(std::string("no conversion to the device format: ") + SDL_GetError());
    }
    const std::size_t inBytes = sound.bytes().size();
    if (inBytes > static_cast<std::size_t>(INT_MAX / cvt.len_mult)) {
        return fail("it is too long (" + std::to_string(sound.seconds()) + " s)");
    }
    std::vector<std::uint8_t> out(inBytes * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(out.data(), sound.bytes().data(), inBytes);
    cvt.buf = out.data();
    cvt.len = static_cast<int>(inBytes);
    if (SDL_ConvertAudio(&cvt) < 0)
        return fail(std::string("conversion failed: ") + SDL_GetError());
    out.resize(static_cast<std::size_t>(cvt.len_cvt));
    return out;
}

}  // namespace tb
