/*
 * Plays clips through SDL_mixer, with state_ deciding what a call does: Waiting stores clips and
 * loops, Open drives the mixer, Silent drops the work. useDevice() is the step into Open, reached
 * from open() or from allowDevice(), which then replays what was stored. A clip is converted to
 * the device's format, kept in clips_ with its chunk, and looked up there by startVoice(). Voices
 * are tracked from both sides, source to channel and channel to source, and a source owns a
 * channel just when the two agree.
 */
#include "engine/audio/sdl_mixer_audio.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/log.hpp"

namespace tb {
namespace {
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 1024;
constexpr int kFirstChannelCount = 16;
// Far above what the game plays at once; past this a new sound is dropped, not the mixer grown.
constexpr int kMaxChannelCount = 256;
// What phones' and most browsers' sound devices play at: pieces made before the device opens
// are made at it, so they usually need no resampling once it does.
constexpr int kExpectedBrowserRate = 48000;

// Maps a gain to the mixer's integer scale, rounding to nearest: with MIX_MAX_VOLUME at 128, a
// gain of 0.5 gives 64 and 0.3 gives 38.
int mixerVolume(float gain) {
    return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
}
}  // namespace

Result<SdlMixerAudio::Device> SdlMixerAudio::openDevice() {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0)
        return fail("the audio device is already open");
    Result<SdlSubsystems> audio = SdlSubsystems::start(SDL_INIT_AUDIO);
    if (!audio) return fail("SDL audio did not start: " + audio.error());
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkFrames) != 0)
        return fail(std::string("the audio device did not open: ") + Mix_GetError());
    // Asked again because the device may open at another rate or channel count than requested, and
    // clips must be converted to what it really uses.
    Mix_QuerySpec(&frequency, &format, &channels);
    return Device{std::move(*audio), {frequency, format, channels}};
}

Result<std::unique_ptr<SdlMixerAudio>> SdlMixerAudio::open() {
    Result<Device> device = openDevice();
    if (!device) return device.failure();
    std::unique_ptr<SdlMixerAudio> audio(new SdlMixerAudio(State::Open));
    audio->useDevice(std::move(*device));
    return audio;
}

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::openWhenAllowed() {
    return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio(State::Waiting));
}

void SdlMixerAudio::useDevice(Device device) {
    state_ = State::Open;
    sdlAudio_.emplace(std::move(device.audio));
    device_ = device.format;
    // Mix_AllocateChannels returns the count the mixer now has, so channelOwners_ gets one entry
    // per real channel.
    channelOwners_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannelCount)), 0);
}

SdlMixerAudio::~SdlMixerAudio() {
    // In Waiting and Silent this object holds no open device, so there is nothing to halt or
    // close.
    if (state_ != State::Open) return;
    Mix_HaltChannel(-1);
    clips_.clear();  // chunks must go before the device does
    Mix_CloseAudio();
}

int SdlMixerAudio::deviceRate() const {
    switch (state_) {
        case State::Waiting:
            return kExpectedBrowserRate;
        case State::Open:
            return device_.frequency;
        case State::Silent:
            break;
    }
    return 0;
}

void SdlMixerAudio::allowDevice() {
    if (state_ != State::Waiting) return;
    Result<Device> device = openDevice();
    if (!device) {
        // Silent is final: a later call returns at the check above, so the stored samples can be
        // released here.
        state_ = State::Silent;
        keptClips_.clear();
        waitingVoices_.clear();
        log::warning("running without sound: " + device.error());
        return;
    }
    useDevice(std::move(*device));
    // useDevice() has already set state_ to Open, so loadClip() converts here; in Waiting it would
    // write back into the map being walked.
    for (const auto& [clip, sound] : keptClips_) {
        if (Result<void> loaded = loadClip({clip}, sound.view()); !loaded)
            log::error("a sound made before the device opened cannot be played: " + loaded.error());
    }
    keptClips_.clear();
    // The set is emptied before the voices start, since voicePlaying() reports a source still in
    // it as playing. Settings are looked up now rather than stored with the voice, and a source
    // without them is skipped.
    for (const AudioSourceId source : std::exchange(waitingVoices_, {})) {
        if (const AudioSourceSettings* settings = this->settings(source))
            startVoice(source, *settings);
    }
}

SoundView SdlMixerAudio::KeptSound::view() const {
    if (!shorts.empty()) return SoundView(std::span<const std::int16_t>(shorts), sampleRate);
    return SoundView(std::span<const float>(floats), sampleRate);
}

Result<void> SdlMixerAudio::loadClip(AudioClipId clip, const SoundView& sound) {
    if (state_ == State::Silent) return {};
    if (state_ == State::Waiting) {
        KeptSound& kept = keptClips_[clip.value];
        kept.sampleRate = sound.sampleRate();
        const std::span<const std::byte> bytes = sound.bytes();
        if (sound.format() == SampleFormat::Int16) {
            kept.shorts.resize(sound.frameCount());
            std::memcpy(kept.shorts.data(), bytes.data(), bytes.size());
        } else {
            kept.floats.assign(sound.floatSamples().begin(), sound.floatSamples().end());
        }
        return {};
    }
    Result<std::vector<std::uint8_t>> converted = convertForDevice(sound, device_);
    if (!converted) return converted.failure();
    return keepClip(clip, std::move(*converted));
}

Result<bool> SdlMixerAudio::loadClipPart(AudioClipId clip, const SoundView& sound,
                                         std::size_t frames) {
    // Silent answers true, so the caller sees the clip as done; Waiting answers false, with
    // nothing converted.
    if (state_ != State::Open) return state_ == State::Silent;
    auto it = converting_.find(clip.value);
    if (it == converting_.end()) {
        Result<DeviceConversion> started = DeviceConversion::start(sound, device_);
        if (!started) return started.failure();
        it = converting_.emplace(clip.value, std::move(*started)).first;
    }
    const Result<bool> done = it->second.convert(sound, frames);
    // A failure falls through as well, so the broken conversion is erased and a later call starts
    // anew. The bytes are moved out first, because erase() destroys their holder.
    if (done && !*done) return false;
    std::vector<std::uint8_t> pcm = std::move(it->second).take();
    converting_.erase(it);
    if (!done) return done.failure();
    if (Result<void> kept = keepClip(clip, std::move(pcm)); !kept) return kept.failure();
    return true;
}

Result<void> SdlMixerAudio::keepClip(AudioClipId clip, std::vector<std::uint8_t> pcm) {
    Clip loaded{std::move(pcm), nullptr};
    // The chunk points into pcm without copying it. Moving the Clip into the map hands over the
    // same heap buffer, so that pointer stays valid.
    loaded.chunk.reset(
        Mix_QuickLoad_RAW(loaded.pcm.data(), static_cast<Uint32>(loaded.pcm.size())));
    if (!loaded.chunk) return fail(std::string("the mixer refused it: ") + Mix_GetError());
    clips_[clip.value] = std::move(loaded);
    return {};
}

void SdlMixerAudio::startVoice(AudioSourceId source, const AudioSourceSettings& settings) {
    if (state_ != State::Open) {
        if (state_ == State::Waiting && settings.loop) waitingVoices_.insert(source);
        return;
    }
    const auto clip = clips_.find(settings.clip.value);
    if (clip == clips_.end()) return;
    // A source that still owns a channel restarts there instead of taking a second one.
    int channel = ownedChannel(source);
    if (channel < 0) channel = freeChannel();
    if (channel < 0) {
        log::warning("sound '" + settings.name + "' dropped: all " +
                     std::to_string(kMaxChannelCount) + " mixer channels are playing");
        return;
    }
    // Volume first, so the voice never starts at the channel's previous level.
    Mix_Volume(channel, mixerVolume(gainOf(settings)));
    if (Mix_PlayChannel(channel, clip->second.chunk.get(), settings.loop ? -1 : 0) < 0) {
        log::warning("sound '" + settings.name + "' did not play: " + Mix_GetError());
        return;
    }
    // Ownership is recorded after a successful start, so a failed one leaves both tables as they
    // were. The channel's earlier owner keeps a stale voiceChannels_ entry, which ownedChannel()
    // sees through.
    channelOwners_[static_cast<std::size_t>(channel)] = source;
    voiceChannels_[source] = channel;
}

void SdlMixerAudio::stopVoice(AudioSourceId source) {
    waitingVoices_.erase(source);
    const int channel = ownedChannel(source);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        channelOwners_[static_cast<std::size_t>(channel)] = 0;
    }
    voiceChannels_.erase(source);
}

bool SdlMixerAudio::voicePlaying(AudioSourceId source) const {
    if (waitingVoices_.count(source)) return true;
    const int channel = ownedChannel(source);
    // The -1 has to be ruled out first, because Mix_Playing(-1) counts the playing channels of the
    // whole mixer.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixerAudio::applyGain(AudioSourceId source, const AudioSourceSettings& settings) {
    const int channel = ownedChannel(source);
    if (channel >= 0) Mix_Volume(channel, mixerVolume(gainOf(settings)));
}

// If source 5's sound on channel 3 has ended and source 9 took the channel, voiceChannels_ still
// maps 5 to 3 but channelOwners_[3] is 9. So 5 gets -1, and stopping it leaves 9 playing.
int SdlMixerAudio::ownedChannel(AudioSourceId source) const {
    const auto it = voiceChannels_.find(source);
    if (it == voiceChannels_.end()) return -1;
    return channelOwners_[static_cast<std::size_t>(it->second)] == source ? it->second : -1;
}

int SdlMixerAudio::freeChannel() {
    // A channel whose sound has played out is free, whoever had it last.
    for (std::size_t channel = 0; channel < channelOwners_.size(); ++channel) {
        if (!Mix_Playing(static_cast<int>(channel))) return static_cast<int>(channel);
    }
    // With every channel busy the count doubles, 16 to 32 and so on up to kMaxChannelCount. The
    // old count is the index of the first new channel, so growing from 16 returns 16. If the mixer
    // adds none, the result is -1.
    const int used = channelCount();
    if (used >= kMaxChannelCount) return -1;
    channelOwners_.resize(
        static_cast<std::size_t>(Mix_AllocateChannels(std::min(used * 2, kMaxChannelCount))), 0);
    return channelCount() > used ? used : -1;
}

}  // namespace tb
