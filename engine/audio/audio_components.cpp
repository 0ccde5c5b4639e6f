/*
 * Makes AudioSource known to the component registry under that name.
 */
#include "engine/audio/audio_components.hpp"

#include "engine/audio/audio_source.hpp"

namespace tb {

void registerAudioComponents() {
    ComponentRegistry::instance().add<AudioSource>("AudioSource");
}

}  // namespace tb
