#pragma once
// One input event as the game sees it, whether it came from the device or from a replay log.
// Device input is kept raw here (stick values as the device reported them) so a replay goes
// through exactly the processing that live input does.
#include <cstdint>
#include <variant>

#include "engine/core/math.hpp"
#include "engine/input/gamepad.hpp"
#include "engine/input/key.hpp"

namespace tb {

struct KeyEvent {
    Key key;
    bool down;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

enum class PointerPhase { Press, Drag, Release, Cancel };

// Pointer 0 is the mouse (its left button); fingers are pointers 1, 2, ... in screen pixels,
// y down from the top-left corner of the window.
struct PointerEvent {
    int pointer;
    PointerPhase phase;
    Vec2 position{0.0f, 0.0f};
    friend bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

// Positive steps scroll away from the player.
struct WheelEvent {
    float steps;
    friend bool operator==(const WheelEvent&, const WheelEvent&) = default;
};

struct GamepadButtonEvent {
    GamepadButton button;
    bool down;
    friend bool operator==(const GamepadButtonEvent&, const GamepadButtonEvent&) = default;
};

struct GamepadAxisEvent {
    GamepadAxis axis;
    std::int16_t raw;
    friend bool operator==(const GamepadAxisEvent&, const GamepadAxisEvent&) = default;
};

// The gamepad went away: whatever it held is let go.
struct GamepadRemovedEvent {
    friend bool operator==(const GamepadRemovedEvent&, const GamepadRemovedEvent&) = default;
};

struct FocusEvent {
    bool focused;
    friend bool operator==(const FocusEvent&, const FocusEvent&) = default;
};

// The app went to the background (a phone's home button) or came back.
struct AppStateEvent {
    bool foreground;
    friend bool operator==(const AppStateEvent&, const AppStateEvent&) = default;
};

struct QuitEvent {
    friend bool operator==(const QuitEvent&, const QuitEvent&) = default;
};

using InputEvent =
    std::variant<KeyEvent, PointerEvent, WheelEvent, GamepadButtonEvent, GamepadAxisEvent,
                 GamepadRemovedEvent, FocusEvent, AppStateEvent, QuitEvent>;

}  // namespace tb
