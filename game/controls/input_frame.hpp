#pragma once
// What the controls need to know about this frame's input beyond the InputState.
#include "engine/input/input_pump.hpp"

namespace game {

// The window lost its focus (or the app went to the background) during this frame: what the
// player held was let go by the loss, not by the player, so it is a cancel and clicks nothing.
bool focusLostThisFrame(const tb::InputPump& pump);

}  // namespace game
