#pragma once
// Small value types shared by every audio backend.
#include <cstdint>
#include <string>
#include <string_view>

namespace tb {

// Music and effects have their own master volume, so a settings screen can scale one group.
enum class AudioCategory { Music, Effect };
std::string_view categoryName(AudioCategory category);

// A loaded sound, shared by any number of sources. 0 is "no clip": the sound failed to load.
struct AudioClipId {
    std::uint32_t value = 0;
    bool valid() const { return value != 0; }
    friend bool operator==(AudioClipId, AudioClipId) = default;
};

using AudioSourceId = std::uint32_t;

// What a source is set to; the backend turns it into a voice on the device.
struct AudioSourceSettings {
    std::string name;
    AudioClipId clip;
    AudioCategory category = AudioCategory::Effect;
    float volume = 1.0f;
    bool muted = false;
    // Applies from the next play: a device cannot change the loop count of a voice in flight.
    bool loop = false;
    // Asked to play while its clip was still being made: the voice starts when the clip comes.
    bool waiting = false;
};

}  // namespace tb
