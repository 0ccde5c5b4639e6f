#include "engine/input/sdl_vibration.hpp"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace tb {

void SdlVibration::buzz(const Buzz& buzz) {
    const auto motor = static_cast<Uint16>(buzz.strength * 0xFFFF);
    const auto length = static_cast<Uint32>(buzz.milliseconds);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // Only controllers already opened by the input pump answer; none is opened here.
        if (SDL_GameController* c =
                SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
            SDL_GameControllerRumble(c, motor, motor, length);
    }
#ifdef __EMSCRIPTEN__
    emscripten_vibrate(buzz.milliseconds);
#endif
}

}  // namespace tb
