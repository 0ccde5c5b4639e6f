#pragma once

namespace tb {
// Adds the audio components to the component registry.
void registerAudioComponents();
}  // namespace tb
