/*
 * Plays nothing and keeps time instead: a clip is just its length, and a voice is a countdown that
 * advance() runs down. A voice that runs out is removed and recorded as an End event, while a
 * looping one wraps round.
 */
#include "engine/audio/null_audio.hpp"

#include <algorithm>
#include <cmath>

namespace tb {

std::vector<std::string> NullAudio::eventLines() const {
    std::vector<std::string> lines;
    lines.reserve(events_.size());
    for (const AudioEvent& e : events_)
        lines.push_back(describe(e));
    return lines;
}

void NullAudio::advance(double seconds) {
    std::vector<AudioSourceId> ended;
    for (auto& [id, voice] : voices_) {
        voice.remaining -= seconds;
        if (voice.remaining > 0) continue;
        if (voice.loop) {
            // Keeps the overshoot: a 2 s clip with 0.5 s left, advanced by 3 s, stands at -2.5,
            // and 2 - fmod(2.5, 2) leaves 1.5 s.
            voice.remaining = voice.clipSeconds - std::fmod(-voice.remaining, voice.clipSeconds);
        } else {
            // Erased after the loop, since erasing here would invalidate its iterator.
            ended.push_back(id);
        }
    }
    // In source order, so a record does not depend on the hash map's layout.
    std::sort(ended.begin(), ended.end());
    for (AudioSourceId id : ended) {
        voices_.erase(id);
        if (const AudioSourceSettings* s = settings(id))
            events_.push_back({AudioEventKind::End, s->name});
    }
}

Result<void> NullAudio::loadClip(AudioClipId clip, const SoundView& sound) {
    clipSeconds_[clip.value] = sound.seconds();
    return {};
}

void NullAudio::startVoice(AudioSourceId source, const AudioSourceSettings& settings) {
    const auto clip = clipSeconds_.find(settings.clip.value);
    if (clip == clipSeconds_.end()) return;
    // Replaces a running voice, which restarts it; the loop flag is copied, so a later setLoop
    // waits for the next play.
    voices_[source] = Voice{clip->second, clip->second, settings.loop};
}

void NullAudio::stopVoice(AudioSourceId source) {
    voices_.erase(source);
}

bool NullAudio::voicePlaying(AudioSourceId source) const {
    return voices_.count(source) > 0;
}

}  // namespace tb
