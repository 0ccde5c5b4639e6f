/*
 * Ties SDL's start counts to object lifetime: flags_ holds the bits this object still has to quit,
 * and zero marks one with nothing left, such as a moved-from one.
 */
#include "engine/platform/sdl_subsystems.hpp"

#include <SDL.h>

namespace tb {

Result<SdlSubsystems> SdlSubsystems::start(std::uint32_t flags) {
    if (SDL_InitSubSystem(flags) != 0) return fail(SDL_GetError());
    return SdlSubsystems(flags);
}

std::uint32_t SdlSubsystems::running() {
    // A zero mask asks SDL about every subsystem at once.
    return SDL_WasInit(0);
}

SdlSubsystems& SdlSubsystems::operator=(SdlSubsystems&& other) noexcept {
    if (this != &other) {
        quit();
        flags_ = std::exchange(other.flags_, 0);
    }
    return *this;
}

SdlSubsystems::~SdlSubsystems() {
    quit();
}

void SdlSubsystems::quit() {
    if (flags_ != 0) SDL_QuitSubSystem(flags_);
    flags_ = 0;
}

}  // namespace tb
