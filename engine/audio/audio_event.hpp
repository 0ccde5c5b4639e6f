#pragma once
// One command that reached an audio backend, as the recording backend keeps it for tests.
#include <string>

#include "engine/audio/audio_types.hpp"

namespace tb {

enum class AudioEventKind { Play, Stop, Volume, Mute, Loop, CategoryVolume, End };

struct AudioEvent {
    AudioEventKind kind;
    // The source's name; for CategoryVolume the category's name ("music", "effects").
    std::string source;
    // Volume for Volume and CategoryVolume, 1 or 0 for Mute and Loop, unused otherwise.
    float value = 0.0f;
    friend bool operator==(const AudioEvent&, const AudioEvent&) = default;
};

// "play tankBombSound", "volume tankForwardSound 0.2", "mute menuMusicSound on", ...
std::string describe(const AudioEvent& event);

}  // namespace tb
