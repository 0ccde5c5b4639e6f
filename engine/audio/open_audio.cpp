/*
 * Builds NullAudio for a silent run; otherwise an Emscripten build gets a mixer backend still
 * waiting for its device, and other builds open it at once, logging and falling back on failure.
 */
#include "engine/audio/open_audio.hpp"

#include "engine/audio/null_audio.hpp"
#include "engine/audio/sdl_mixer_audio.hpp"
#include "engine/core/log.hpp"

namespace tb {

std::unique_ptr<AudioBackend> openAudioOrSilent(bool silent) {
    if (silent) return std::make_unique<NullAudio>();
#ifdef __EMSCRIPTEN__
    return SdlMixerAudio::openWhenAllowed();
#else
    Result<std::unique_ptr<SdlMixerAudio> > opened = SdlMixerAudio::open();
    if (opened) return std::move(*opened);
    log::warning("running without sound: " + opened.error());
    return std::make_unique<NullAudio>();
#endif
}

}  // namespace tb
