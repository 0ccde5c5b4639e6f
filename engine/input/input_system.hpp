#pragma once
// The scene's input: components read the keyboard, pointers and gamepad of the current frame
// with scene().system<InputSystem>()->state(). The app (or a test) feeds the pump each frame.
// Haptic feedback goes out through vibration().
#include "engine/core/scene_system.hpp"
#include "engine/input/input_pump.hpp"
#include "engine/input/vibration.hpp"

namespace tb {

class InputSystem : public SceneSystem {
public:
    InputPump& pump() { return pump_; }
    const InputState& state() const { return pump_.state(); }
    Vibration& vibration() { return vibration_; }

private:
    InputPump pump_;
    Vibration vibration_;
};

}  // namespace tb
