/*
 * Copies the platform name SDL reports into a string the caller owns.
 */
#include "engine/platform/platform_name.hpp"

#include <SDL_platform.h>

namespace tb {

std::string platformName() {
    return SDL_GetPlatform();
}

}  // namespace tb
