#pragma once
// The scene's input: components read the keyboard, pointers and gamepad of the current frame
// with scene().system<InputSystem>()->state(). The app (or a test) feeds the pump each frame.
#include "engine/core/scene_system.hpp"
#include "engine/input/input_pump.hpp"

namespace tb {

class InputSystem : public SceneSystem {
public:
    InputPump& pump() { return pump_; }
    const InputState& state() const { return pump_.state(); }

private:
    InputPump pump_;
};

}  // namespace tb
