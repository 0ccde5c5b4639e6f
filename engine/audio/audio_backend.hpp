#pragma once
// The audio device seen by the game: sounds are loaded once as clips, and each source plays one
// clip with its own volume, mute and loop settings. The game runs the same against the SDL_mixer
// backend and the recording backend that tests use; everything a source is set to lives here,
// and a backend only turns it into voices.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/audio_event.hpp"
#include "engine/audio/audio_source_handle.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/audio/sound_view.hpp"
#include "engine/core/ref.hpp"

namespace tb {

class AudioBackend : public Trackable {
public:
    AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;
    ~AudioBackend() override = default;

    // False for a backend that plays nothing and needs only each clip's length, so the samples
    // are never made.
    virtual bool playsSamples() const { return true; }
    // The rate the device plays at, so what is made for it can be made at that rate and need
    // no resampling; 0 when it takes any rate alike.
    virtual int deviceRate() const { return 0; }
    // True while the device waits to be allowed to open (a browser's first touch): clips can
    // be made, but a long piece is converted for the device only once it is open.
    virtual bool deviceWaiting() const { return false; }
    // The player has touched the game: a device that waited for that opens now.
    virtual void allowDevice() {}

    // Converts the samples for the device. A sound that cannot be played is reported in the log
    // (naming it and the reason) and gives an invalid clip; sources of that clip stay silent.
    AudioClipId createClip(std::string_view name, const SoundView& sound);
    // A clip whose samples are still being made (a long piece rendered between frames): its
    // sources can be set up and played at once, and are heard from when fillClip gives it them.
    AudioClipId reserveClip();
    // Loads a reserved clip and starts the sources that were played while it waited. A sound
    // that cannot be played is reported as createClip does, and its sources stay silent.
    void fillClip(AudioClipId clip, std::string_view name, const SoundView& sound);
    // fillClip a part at a time, for a long piece converted for the device between frames: each
    // call converts about `frames` more frames of `sound` (the same sound every call). True once
    // the clip is loaded, or has failed as fillClip reports it.
    bool fillClipPart(AudioClipId clip, std::string_view name, const SoundView& sound,
                      std::size_t frames);

    // The source lives as long as the handle does.
    AudioSourceHandle createSource(std::string_view name, AudioClipId clip, AudioCategory category);

    // Master volume of a category, 0..1, multiplied into every source of it.
    void setCategoryVolume(AudioCategory category, float volume);
    float categoryVolume(AudioCategory category) const;

    // Per-source commands; AudioSourceHandle is the usual way in. Unknown ids do nothing.
    // Playing a source that is already playing starts it again from the beginning. A source of
    // a clip still being made counts as playing while it waits for it.
    void play(AudioSourceId source);
    void stop(AudioSourceId source);
    bool isPlaying(AudioSourceId source) const;
    // Clamped to 0..1.
    void setVolume(AudioSourceId source, float volume);
    void setMute(AudioSourceId source, bool muted);
    void setLoop(AudioSourceId source, bool loop);
    // Null for an unknown or destroyed source.
    const AudioSourceSettings* settings(AudioSourceId source) const;
    void destroySource(AudioSourceId source);

    // What a voice of this source is heard at: volume × category volume, 0 while muted.
    float gainOf(const AudioSourceSettings& source) const;

protected:
    // Prepares the clip under the given id; a failure says why it could not.
    virtual Result<void> loadClip(AudioClipId clip, const SoundView& sound) = 0;
    // loadClip in parts, `frames` more frames a call; true once the clip is loaded. A backend
    // whose loading costs little loads it all at the first call.
    virtual Result<bool> loadClipPart(AudioClipId clip, const SoundView& sound, std::size_t frames);
    // Starts (or restarts) the source's voice.
    virtual void startVoice(AudioSourceId source, const AudioSourceSettings& settings) = 0;
    // Silences the voice and forgets it; called for sources that may not be playing.
    virtual void stopVoice(AudioSourceId source) = 0;
    virtual bool voicePlaying(AudioSourceId source) const = 0;
    // The gain changed (volume, mute or category volume) while the voice may be playing.
    virtual void applyGain(AudioSourceId source, const AudioSourceSettings& settings) = 0;
    // Every command in order, for backends that keep a record.
    virtual void commandIssued(const AudioEvent& /*event*/) {}

private:
    AudioSourceSettings* find(AudioSourceId source);
    bool loadReported(AudioClipId clip, std::string_view name, const SoundView& sound);

    std::unordered_map<AudioSourceId, AudioSourceSettings> sources_;
    std::array<float, 2> categoryVolumes_{1.0f, 1.0f};
    std::unordered_set<std::uint32_t> reserved_;  // clips waiting for their samples
    std::unordered_set<std::uint32_t> checked_;   // of those, the ones being loaded in parts
    std::uint32_t lastClip_ = 0;
    AudioSourceId lastSource_ = 0;
};

}  // namespace tb
