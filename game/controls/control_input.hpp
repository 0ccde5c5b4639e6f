#pragma once
// One thing a player holds down on a keyboard or a gamepad, by the names the scene data uses:
// a key by its label ("Space", "Left", "Plus"), a gamepad button in the layout of SDL's game
// controller mapping ("A", "Start", "DpadUp", "LeftShoulder"), a trigger ("LeftTrigger",
// "RightTrigger") or a stick pushed one way ("RightStickLeft", ..., "LeftStickDown").
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/input/gamepad.hpp"
#include "engine/input/key.hpp"

namespace game {

enum class StickSide { Left, Right };
enum class StickWay { Left, Right, Up, Down };

struct StickPush {
    StickSide stick;
    StickWay way;
    friend bool operator==(const StickPush&, const StickPush&) = default;
};

using ControlInput = std::variant<tb::Key, tb::GamepadButton, tb::GamepadTrigger, StickPush>;

std::optional<ControlInput> keyInput(std::string_view name);
std::optional<ControlInput> gamepadInput(std::string_view name);

// What an on-screen hint shows for it: "Space", "+", "Esc", "RT", "LB", "RS Left"...
std::string inputLabel(const ControlInput& input);

}  // namespace game
