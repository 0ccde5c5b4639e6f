#pragma once
// The silent backend: runs the game with no sound device (headless runs, tests) and keeps every
// command in order, so tests can check what was played, stopped and turned up or down.
// No time passes on its own: advance() lets one-shot sources reach their end.
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.hpp"

namespace tb {

class NullAudio final : public AudioBackend {
public:
    const std::vector<AudioEvent>& events() const { return events_; }
    // The events as text lines (see describe()), handy for comparing a whole sequence.
    std::vector<std::string> eventLines() const;
    void clearEvents() { events_.clear(); }

    // Moves playback on by the given time: one-shot sources whose clip has played through stop
    // and are recorded as "end"; looping sources play on.
    void advance(double seconds);

    bool playsSamples() const override { return false; }

protected:
    Result<void> loadClip(AudioClipId clip, const SoundView& sound) override;
    void startVoice(AudioSourceId source, const AudioSourceSettings& settings) override;
    void stopVoice(AudioSourceId source) override;
    bool voicePlaying(AudioSourceId source) const override;
    void applyGain(AudioSourceId, const AudioSourceSettings&) override {}
    void commandIssued(const AudioEvent& event) override { events_.push_back(event); }

private:
    struct Voice {
        double remaining;  // seconds left of the current pass
        double clipSeconds;
        bool loop;
    };
    std::unordered_map<std::uint32_t, double> clipSeconds_;
    std::unordered_map<AudioSourceId, Voice> voices_;
    std::vector<AudioEvent> events_;
};

}  // namespace tb
