#pragma once
// Picks the audio backend for a run: the sound device when it opens, otherwise the silent
// backend, so a machine without sound still plays (and says so in the log). In a browser the
// device opens at the player's first touch (SdlMixerAudio::openWhenAllowed).
#include <memory>

#include "engine/audio/audio_backend.hpp"

namespace tb {

// silent: skip the device altogether (headless runs).
std::unique_ptr<AudioBackend> openAudioOrSilent(bool silent);

}  // namespace tb
