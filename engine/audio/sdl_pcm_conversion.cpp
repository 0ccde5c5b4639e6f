/*
 * Converts mono samples with SDL_AudioCVT. start() sets up the conversion and decides whether it
 * may run in parts; convert() is then called with the same sound until it returns true, appending
 * to out_ as it goes, and take() moves the bytes out. convertForDevice() runs the same steps in
 * one go, so both ways share one code path.
 */
#include "engine/audio/sdl_pcm_conversion.hpp"

#include <algorithm>
#include <climits>
#include <cstring>

namespace tb {

Result<DeviceConversion> DeviceConversion::start(const SoundView& sound,
                                                 const DeviceFormat& device) {
    const bool floats = sound.format() == SampleFormat::Float32;
    SDL_AudioCVT cvt;
    // SDL_AudioCVT rather than SDL_AudioStream: the stream drops the tail of a clip on flush.
    if (SDL_BuildAudioCVT(&cvt, floats ? AUDIO_F32SYS : AUDIO_S16SYS, 1, sound.sampleRate(),
                          device.format, static_cast<Uint8>(device.channels),
                          device.frequency) < 0) {
        return fail(std::string("no conversion to the device format: ") + SDL_GetError());
    }
    const std::size_t inFrameBytes = floats ? sizeof(float) : sizeof(std::int16_t);
    // SDL counts bytes in an int and needs len_mult times the input as room. With a len_mult of 8,
    // the limit is 268435455 input bytes, or 67108863 float frames.
    if (sound.frameCount() * inFrameBytes > static_cast<std::size_t>(INT_MAX / cvt.len_mult))
        return fail("it is too long (" + std::to_string(sound.seconds()) + " s)");
    return DeviceConversion(cvt, inFrameBytes, sound.sampleRate() == device.frequency);
}

DeviceConversion::DeviceConversion(const SDL_AudioCVT& cvt, std::size_t inFrameBytes, bool inParts)
    : cvt_(cvt), inFrameBytes_(inFrameBytes), inParts_(inParts) {}

Result<bool> DeviceConversion::convert(const SoundView& sound, std::size_t frames) {
    const std::size_t total = sound.frameCount();
    if (framesIn_ >= total) return true;
    // In parts, 2500 frames taken 1000 at a time go as 1000, 1000 and 500; otherwise the requested
    // count is ignored and one call does it all.
    const std::size_t part = inParts_ ? std::min(frames, total - framesIn_) : total;
    const std::size_t inBytes = part * inFrameBytes_;
    const auto room = static_cast<std::size_t>(cvt_.len_mult);
    // Converted in place at the end of what is done: the part is copied in with the room the
    // conversion needs, then cut to what it made.
    if (framesIn_ == 0)
        out_.reserve(
            static_cast<std::size_t>(static_cast<double>(total * inFrameBytes_) * cvt_.len_ratio) +
            inBytes * room);
    const std::size_t at = out_.size();
    out_.resize(at + inBytes * room);
    std::memcpy(out_.data() + at, sound.bytes().data() + framesIn_ * inFrameBytes_, inBytes);
    // Set on each call, as the resize may have moved the buffer.
    cvt_.buf = out_.data() + at;
    cvt_.len = static_cast<int>(inBytes);
    if (SDL_ConvertAudio(&cvt_) < 0)
        return fail(std::string("conversion failed: ") + SDL_GetError());
    // For example, 1000 16-bit mono frames are 2000 bytes; with a len_mult of 4 they get 8000
    // bytes of room, and 16-bit stereo output at the same rate keeps 4000.
    out_.resize(at + static_cast<std::size_t>(cvt_.len_cvt));
    framesIn_ += part;
    return framesIn_ == total;
}

std::vector<std::uint8_t> DeviceConversion::take() && {
    return std::move(out_);
}

Result<std::vector<std::uint8_t>> convertForDevice(const SoundView& sound,
                                                   const DeviceFormat& device) {
    Result<DeviceConversion> conversion = DeviceConversion::start(sound, device);
    if (!conversion) return conversion.failure();
    const Result<bool> done = conversion->convert(sound, sound.frameCount());
    if (!done) return done.failure();
    return std::move(*conversion).take();
}

}  // namespace tb
