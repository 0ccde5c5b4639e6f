/*
 * Holds the settings of every source and decides when a backend's voice functions are called. A
 * clip is either loaded at once by createClip, or reserved first and filled later; a source played
 * in between is marked waiting and gets its voice when the filling ends. Volume, mute and category
 * changes are stored first and then passed on through applyGain, while gainOf combines the stored
 * values.
 */
#include "engine/audio/audio_backend.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace tb {
namespace {
float clampVolume(float volume) {
    // std::clamp would hand NaN back unchanged, so it is turned into silence first.
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}
std::size_t index(AudioCategory category) {
    // Slot in the two entries of categoryVolumes_; whatever is not Music uses slot 1.
    return category == AudioCategory::Music ? 0 : 1;
}
void reportUnplayable(std::string_view name, const std::string& why) {
    log::error("sound '" + std::string(name) + "' cannot be played: " + why);
}
}  // namespace

AudioClipId AudioBackend::createClip(std::string_view name, const SoundView& sound) {
    // The number is kept only if loading succeeds: with lastClip_ at 4, a failed clip 5 leaves it
    // at 4 and the next clip tries 5 again.
    const AudioClipId id{lastClip_ + 1};
    if (!loadReported(id, name, sound)) return {};
    lastClip_ = id.value;
    return id;
}

AudioClipId AudioBackend::reserveClip() {
    // Taken at once, unlike in createClip, so a clip created before this one is filled cannot get
    // the same id.
    const AudioClipId id{++lastClip_};
    reserved_.insert(id.value);
    return id;
}

void AudioBackend::fillClip(AudioClipId clip, std::string_view name, const SoundView& sound) {
    fillClipPart(clip, name, sound, sound.frameCount());
}

bool AudioBackend::fillClipPart(AudioClipId clip, std::string_view name, const SoundView& sound,
                                std::size_t frames) {
    // A clip that is already filled, has failed or was never reserved counts as finished, so a
    // repeated call does nothing.
    if (!reserved_.count(clip.value)) return true;
    Result<bool> loaded = true;
    // The samples are looked over once, at the first part.
    if (checked_.insert(clip.value).second) {
        if (Result<void> playable = checkPlayable(sound); !playable) loaded = playable.failure();
    }
    if (loaded) loaded = loadClipPart(clip, sound, frames);
    // More parts to come: the clip stays in both sets, and plays until then still wait.
    if (loaded && !*loaded) return false;
    // Done for success and failure alike. The id of a failed clip stays valid, so a later play
    // reaches startVoice with a clip that never loaded, and a backend must cope with that.
    reserved_.erase(clip.value);
    checked_.erase(clip.value);
    if (!loaded) reportUnplayable(name, loaded.error());
    for (auto& [id, settings] : sources_) {
        // A source stopped in the meantime has lost its waiting mark and stays silent.
        if (settings.clip != clip || !settings.waiting) continue;
        settings.waiting = false;
        if (loaded) startVoice(id, settings);
    }
    return true;
}

Result<bool> AudioBackend::loadClipPart(AudioClipId clip, const SoundView& sound, std::size_t) {
    if (Result<void> loaded = loadClip(clip, sound); !loaded) return loaded.failure();
    return true;
}

bool AudioBackend::loadReported(AudioClipId clip, std::string_view name, const SoundView& sound) {
    Result<void> loaded = checkPlayable(sound);
    if (loaded) loaded = loadClip(clip, sound);
    if (!loaded) reportUnplayable(name, loaded.error());
    return static_cast<bool>(loaded);
}

AudioSourceHandle AudioBackend::createSource(std::string_view name, AudioClipId clip,
                                             AudioCategory category) {
    // Ids count up from 1, so the 0 of an empty handle names no source.
    const AudioSourceId id = ++lastSource_;
    AudioSourceSettings& settings = sources_[id];
    settings.name = name;
    settings.clip = clip;
    settings.category = category;
    return AudioSourceHandle(*this, id);
}

void AudioBackend::setCategoryVolume(AudioCategory category, float volume) {
    categoryVolumes_[index(category)] = clampVolume(volume);
    commandIssued({AudioEventKind::CategoryVolume, std::string(categoryName(category)),
                   categoryVolumes_[index(category)]});
    // Voices already sounding need the new gain too: a source at 0.5 goes from 0.5 to 0.2 when its
    // category goes from 1 to 0.4.
    for (const auto& [id, settings] : sources_) {
        if (settings.category == category) applyGain(id, settings);
    }
}

float AudioBackend::categoryVolume(AudioCategory category) const {
    return categoryVolumes_[index(category)];
}

void AudioBackend::play(AudioSourceId source) {
    AudioSourceSettings* s = find(source);
    if (!s) return;
    commandIssued({AudioEventKind::Play, s->name});
    // An invalid clip is never in reserved_, so its source neither waits nor starts, though the
    // command was still issued.
    s->waiting = reserved_.count(s->clip.value) > 0;
    if (s->clip.valid() && !s->waiting) startVoice(source, *s);
}

void AudioBackend::stop(AudioSourceId source) {
    AudioSourceSettings* s = find(source);
    if (!s) return;
    commandIssued({AudioEventKind::Stop, s->name});
    // Without this, fillClipPart would start the stopped source once its clip came.
    s->waiting = false;
    stopVoice(source);
}

bool AudioBackend::isPlaying(AudioSourceId source) const {
    const auto it = sources_.find(source);
    return it != sources_.end() && (it->second.waiting || voicePlaying(source));
}

void AudioBackend::setVolume(AudioSourceId source, float volume) {
    AudioSourceSettings* s = find(source);
    if (!s) return;
    s->volume = clampVolume(volume);
    commandIssued({AudioEventKind::Volume, s->name, s->volume});
    applyGain(source, *s);
}

void AudioBackend::setMute(AudioSourceId source, bool muted) {
    AudioSourceSettings* s = find(source);
    if (!s) return;
    // The volume is left alone, so unmuting brings the old level back.
    s->muted = muted;
    commandIssued({AudioEventKind::Mute, s->name, muted ? 1.0f : 0.0f});
    applyGain(source, *s);
}

void AudioBackend::setLoop(AudioSourceId source, bool loop) {
    AudioSourceSettings* s = find(source);
    if (!s) return;
    s->loop = loop;
    commandIssued({AudioEventKind::Loop, s->name, loop ? 1.0f : 0.0f});
}

const AudioSourceSettings* AudioBackend::settings(AudioSourceId source) const {
    const auto it = sources_.find(source);
    return it == sources_.end() ? nullptr : &it->second;
}

void AudioBackend::destroySource(AudioSourceId source) {
    if (!find(source)) return;
    // The voice goes while the settings still exist. No Stop command is issued for it.
    stopVoice(source);
    sources_.erase(source);
}

float AudioBackend::gainOf(const AudioSourceSettings& source) const {
    return source.muted ? 0.0f : source.volume * categoryVolume(source.category);
}

AudioSourceSettings* AudioBackend::find(AudioSourceId source) {
    const auto it = sources_.find(source);
    return it == sources_.end() ? nullptr : &it->second;
}

}  // namespace tb
