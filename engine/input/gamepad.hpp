#pragma once
// Gamepad controls in the layout of SDL's game controller mapping (A at the bottom, B right).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tb {

enum class GamepadButton {
    A,
    B,
    X,
    Y,
    LeftShoulder,
    RightShoulder,
    Start,
    Back,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
inline constexpr std::size_t kGamepadButtonCount = static_cast<std::size_t>(GamepadButton::Count);

// Raw axes as the device reports them: sticks -32768..32767 with y down, triggers 0..32767.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
inline constexpr std::size_t kGamepadAxisCount = static_cast<std::size_t>(GamepadAxis::Count);

enum class GamepadTrigger { Left, Right };

struct GamepadSettings {
    // Stick deflections shorter than this read as centred; the rest is rescaled to 0..1, so
    // leaving the dead zone does not jump.
    float stickDeadZone = 0.2f;
    float triggerDeadZone = 0.05f;
    // A trigger counts as held from pressAt until it falls below releaseAt, so a finger
    // resting near the threshold does not fire it over and over.
    float triggerPressAt = 0.5f;
    float triggerReleaseAt = 0.4f;
};

std::string_view gamepadButtonName(GamepadButton button);
std::optional<GamepadButton> gamepadButtonFromName(std::string_view name);
std::string_view gamepadAxisName(GamepadAxis axis);
std::optional<GamepadAxis> gamepadAxisFromName(std::string_view name);

}  // namespace tb
