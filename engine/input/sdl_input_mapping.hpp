#pragma once
// SDL's names for keys and gamepad controls, translated to the engine's.
#include <SDL.h>

#include <optional>

#include "engine/input/gamepad.hpp"
#include "engine/input/key.hpp"

namespace tb {

// By key label (keycode), so the key shown as "M" toggles the music on any layout. The phone's
// back button counts as Escape, the game's back control.
std::optional<Key> keyFromSdl(SDL_Keycode key);
std::optional<GamepadButton> gamepadButtonFromSdl(SDL_GameControllerButton button);
std::optional<GamepadAxis> gamepadAxisFromSdl(SDL_GameControllerAxis axis);

}  // namespace tb
