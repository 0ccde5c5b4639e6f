/*
 * Turns input names into ControlInput values and those values into short hint labels. keyInput and
 * gamepadInput look a name up and return none when it is unknown; inputLabel goes the other way,
 * through the visitor LabelOf. The stick table serves both directions, so a stick's name and label
 * cannot drift apart, while keys and buttons fall back on the engine's names where no label is
 * listed here.
 */
#include "game/controls/control_input.hpp"

#include <array>
#include <utility>

namespace game {
namespace {

struct StickName {
    std::string_view name;
    StickPush push;
    std::string_view label;
};
// Holds each pairing of the two sticks with the four ways once; a new StickWay needs a row per
// stick, or it can be neither named nor labelled.
constexpr std::array<StickName, 8> kStickNames = {{
    {"LeftStickLeft", {StickSide::Left, StickWay::Left}, "LS Left"},
    {"LeftStickRight", {StickSide::Left, StickWay::Right}, "LS Right"},
    {"LeftStickUp", {StickSide::Left, StickWay::Up}, "LS Up"},
    {"LeftStickDown", {StickSide::Left, StickWay::Down}, "LS Down"},
    {"RightStickLeft", {StickSide::Right, StickWay::Left}, "RS Left"},
    {"RightStickRight", {StickSide::Right, StickWay::Right}, "RS Right"},
    {"RightStickUp", {StickSide::Right, StickWay::Up}, "RS Up"},
    {"RightStickDown", {StickSide::Right, StickWay::Down}, "RS Down"},
}};

// Shorter or plainer than the key names where the key's own cap says so; the bundled font has
// no arrow glyphs, so arrows keep their names.
constexpr std::array<std::pair<tb::Key, std::string_view>, 6> kKeyLabels = {{
    {tb::Key::Plus, "+"},
    {tb::Key::Minus, "-"},
    {tb::Key::KeypadPlus, "+"},
    {tb::Key::KeypadMinus, "-"},
    {tb::Key::Escape, "Esc"},
    {tb::Key::Backspace, "Bksp"},
}};

// The names printed on most pads' buttons.
constexpr std::array<std::pair<tb::GamepadButton, std::string_view>, 8> kButtonLabels = {{
    {tb::GamepadButton::LeftShoulder, "LB"},
    {tb::GamepadButton::RightShoulder, "RB"},
    {tb::GamepadButton::DpadUp, "D-pad Up"},
    {tb::GamepadButton::DpadDown, "D-pad Down"},
    {tb::GamepadButton::DpadLeft, "D-pad Left"},
    {tb::GamepadButton::DpadRight, "D-pad Right"},
    {tb::GamepadButton::Start, "Start"},
    {tb::GamepadButton::Back, "Back"},
}};

// None means that the table has no label of its own for the value, not that the value is invalid.
template <class E, std::size_t N>
std::optional<std::string_view> labelIn(const std::array<std::pair<E, std::string_view>, N>& table,
                                        E value) {
    for (const auto& [v, label] : table) {
        if (v == value) return label;
    }
    return std::nullopt;
}

// std::visit needs an overload for each alternative of ControlInput, so adding an alternative
// without one here fails to compile.
struct LabelOf {
    std::string operator()(tb::Key key) const {
        // Escape is in the table and gives "Esc"; Space is not, so it takes the engine's key name.
        return std::string(labelIn(kKeyLabels, key).value_or(tb::keyName(key)));
    }
    std::string operator()(tb::GamepadButton button) const {
        return std::string(labelIn(kButtonLabels, button).value_or(tb::gamepadButtonName(button)));
    }
    std::string operator()(tb::GamepadTrigger trigger) const {
        return trigger == tb::GamepadTrigger::Left ? "LT" : "RT";
    }
    std::string operator()(const StickPush& push) const {
        for (const StickName& s : kStickNames) {
            if (s.push == push) return std::string(s.label);
        }
        return {};
    }
};

}  // namespace

std::optional<ControlInput> keyInput(std::string_view name) {
    if (const std::optional<tb::Key> key = tb::keyFromName(name)) return ControlInput(*key);
    return std::nullopt;
}

// Button names are tried first, then the triggers, then the sticks. Trigger and stick names must
// match exactly, case included: "RightStickLeft" gives the right stick pushed left, which
// inputLabel shows as "RS Left".
std::optional<ControlInput> gamepadInput(std::string_view name) {
    if (const auto button = tb::gamepadButtonFromName(name)) return ControlInput(*button);
    if (name == "LeftTrigger") return ControlInput(tb::GamepadTrigger::Left);
    if (name == "RightTrigger") return ControlInput(tb::GamepadTrigger::Right);
    for (const StickName& s : kStickNames) {
        if (s.name == name) return ControlInput(s.push);
    }
    return std::nullopt;
}

std::string inputLabel(const ControlInput& input) {
    return std::visit(LabelOf{}, input);
}

}  // namespace game
