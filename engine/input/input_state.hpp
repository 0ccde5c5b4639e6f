#pragma once
// What the player is doing with keyboard, pointers and gamepad in the current frame. Built only
// from InputEvents, so the same events give the same state, live or replayed.
//
// Per frame: beginFrame() clears the edges (pressed, released, pointer events, wheel), then the
// frame's events are applied in order. A press and a release within one frame both show.
#include <array>
#include <map>
#include <span>
#include <vector>

#include "engine/input/button_states.hpp"
#include "engine/input/input_event.hpp"

namespace tb {

enum class InputDevice { None, Pointer, Keyboard, Gamepad };

struct PointerState {
    int pointer;
    Vec2 position;
    Vec2 pressPosition;
};

class InputState {
public:
    explicit InputState(GamepadSettings settings = {}) : settings_(settings) {}

    void beginFrame();
    // A focus loss (or going to the background) releases every held key and button, cancels
    // every pointer and centres the sticks, so hold controls get their release.
    void apply(const InputEvent& event);

    bool held(Key key) const { return keys_.held(key); }
    bool pressed(Key key) const { return keys_.pressed(key); }
    bool released(Key key) const { return keys_.released(key); }

    // This frame's pointer events in order; a cancel carries the pointer's last position.
    std::span<const PointerEvent> pointerEvents() const { return pointerEvents_; }
    // Pointers held down now, in the order of their ids. Kept by id, so a frame of many
    // pointers (a hostile replay) costs in proportion to its events, not to their square.
    const std::map<int, PointerState>& pointersDown() const { return pointersDown_; }
    const PointerState* pointer(int id) const;
    float wheel() const { return wheel_; }

    bool held(GamepadButton button) const { return buttons_.held(button); }
    bool pressed(GamepadButton button) const { return buttons_.pressed(button); }
    bool released(GamepadButton button) const { return buttons_.released(button); }
    // Sticks with the dead zone applied, length at most 1, x right and y up (pushed forward).
    Vec2 leftStick() const { return stick(GamepadAxis::LeftX, GamepadAxis::LeftY); }
    Vec2 rightStick() const { return stick(GamepadAxis::RightX, GamepadAxis::RightY); }
    // 0..1 with the dead zone applied.
    float trigger(GamepadTrigger trigger) const;
    bool held(GamepadTrigger trigger) const { return triggers_.held(trigger); }
    bool pressed(GamepadTrigger trigger) const { return triggers_.pressed(trigger); }
    bool released(GamepadTrigger trigger) const { return triggers_.released(trigger); }

    // What the player touched last: on-screen hints show keys or buttons only for those.
    InputDevice lastDevice() const { return lastDevice_; }

private:
    void releaseAll();
    void onKey(const KeyEvent& e);
    void onPointer(const PointerEvent& e);
    void onWheel(const WheelEvent& e);
    void onGamepadButton(const GamepadButtonEvent& e);
    void onGamepadAxis(const GamepadAxisEvent& e);
    void releaseGamepad();
    void updateTrigger(GamepadTrigger trigger);
    Vec2 stick(GamepadAxis x, GamepadAxis y) const;
    float rawAxis(GamepadAxis axis) const;

    GamepadSettings settings_;
    ButtonStates<Key, kKeyCount> keys_;
    ButtonStates<GamepadButton, kGamepadButtonCount> buttons_;
    ButtonStates<GamepadTrigger, 2> triggers_;
    std::array<std::int16_t, kGamepadAxisCount> axes_{};
    std::vector<PointerEvent> pointerEvents_;
    std::map<int, PointerState> pointersDown_;
    float wheel_ = 0.0f;
    InputDevice lastDevice_ = InputDevice::None;
};

}  // namespace tb
