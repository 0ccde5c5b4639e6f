/*
 * Translates gamepad buttons and axes to names and back through two tables indexed by enum value.
 */
#include "engine/input/gamepad.hpp"

#include <array>

#include "engine/input/name_table.hpp"

namespace tb {
namespace {
// Entries must follow the order of GamepadButton: DpadUp has value 8 and picks the ninth name.
// Reordering the enum alone would shift the names.
constexpr std::array<std::string_view, kGamepadButtonCount> kButtonNames = {
    "A",     "B",    "X",      "Y",        "LeftShoulder", "RightShoulder",
    "Start", "Back", "DpadUp", "DpadDown", "DpadLeft",     "DpadRight",
};
// Bound to the order of GamepadAxis in the same way.
constexpr std::array<std::string_view, kGamepadAxisCount> kAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger",
};
}  // namespace

std::string_view gamepadButtonName(GamepadButton button) {
    return kButtonNames[static_cast<std::size_t>(button)];
}

std::optional<GamepadButton> gamepadButtonFromName(std::string_view name) {
    return enumFromName<GamepadButton>(kButtonNames, name);
}

std::string_view gamepadAxisName(GamepadAxis axis) {
    return kAxisNames[static_cast<std::size_t>(axis)];
}

std::optional<GamepadAxis> gamepadAxisFromName(std::string_view name) {
    return enumFromName<GamepadAxis>(kAxisNames, name);
}

}  // namespace tb
