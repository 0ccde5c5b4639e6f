/*
 * Merges several keys, buttons, triggers and stick pushes into one virtual button and reports its
 * changes. watch() turns names into inputs, settle() takes their present state as the baseline,
 * and update() compares each new reading with the remembered down state. Reading a stick also
 * changes its latch, so settle() and update() both advance state and are meant to run once per
 * look at the input.
 */
#include "game/controls/input_watch.hpp"

#include <algorithm>

namespace game {
namespace {

// The result is signed: a push the opposite way is negative and so stays below a positive
// threshold.
float pushAlong(const tb::InputState& state, const StickPush& push) {
    const tb::Vec2 stick = push.stick == StickSide::Left ? state.leftStick() : state.rightStick();
    switch (push.way) {
        case StickWay::Left:
            return -stick.x;
        case StickWay::Right:
            return stick.x;
        case StickWay::Up:
            return stick.y;
        case StickWay::Down:
            return -stick.y;
    }
    return 0.0f;
}

bool isKey(const ControlInput& input) {
    return std::holds_alternative<tb::Key>(input);
}

}  // namespace

void InputWatch::watch(std::span<const std::string> keys, std::span<const std::string> gamepad) {
    inputs_.clear();
    // New entries start with their sticks unlatched, so without a settle() after this a stick
    // already pushed over would read as a fresh push.
    down_ = false;
    for (const std::string& name : keys) {
        if (const auto input = keyInput(name)) inputs_.push_back({*input});
    }
    for (const std::string& name : gamepad) {
        if (const auto input = gamepadInput(name)) inputs_.push_back({*input});
    }
}

// The pointer leads into the watched list and is good only until the next watch().
const ControlInput* InputWatch::firstKey() const {
    const auto it = std::find_if(inputs_.begin(), inputs_.end(),
                                 [](const Watched& w) { return isKey(w.input); });
    return it == inputs_.end() ? nullptr : &it->input;
}

const ControlInput* InputWatch::firstGamepadInput() const {
    const auto it = std::find_if(inputs_.begin(), inputs_.end(),
                                 [](const Watched& w) { return !isKey(w.input); });
    return it == inputs_.end() ? nullptr : &it->input;
}

InputWatch::Reading InputWatch::read(Watched& w, const tb::InputState& state,
                                     StickThresholds sticks) {
    if (const auto* key = std::get_if<tb::Key>(&w.input))
        return {state.held(*key), state.pressed(*key)};
    if (const auto* button = std::get_if<tb::GamepadButton>(&w.input))
        return {state.held(*button), state.pressed(*button)};
    if (const auto* trigger = std::get_if<tb::GamepadTrigger>(&w.input))
        return {state.held(*trigger), state.pressed(*trigger)};
    const float along = pushAlong(state, std::get<StickPush>(w.input));
    const bool before = w.latched;
    // With the default thresholds a push of 0.4 does not latch from rest, but after reaching 0.5
    // it stays latched at 0.4 and lets go below 0.35.
    w.latched = along >= (before ? sticks.releaseAt : sticks.pressAt);
    return {w.latched, w.latched && !before};
}

InputWatch::Reading InputWatch::readAll(const tb::InputState& state, StickThresholds sticks) {
    Reading all;
    // The loop has no early exit: every stick's latch must be brought up to date, even when
    // another input already decides the result.
    for (Watched& w : inputs_) {
        const Reading r = read(w, state, sticks);
        all.down = all.down || r.down;
        all.pushed = all.pushed || r.pushed;
    }
    return all;
}

void InputWatch::settle(const tb::InputState& state, StickThresholds sticks) {
    // Only the down state is kept; a push seen here is dropped, so an input already held raises no
    // Down at the next update.
    down_ = readAll(state, sticks).down;
}

InputChange InputWatch::update(const tb::InputState& state, StickThresholds sticks) {
    const Reading now = readAll(state, sticks);
    InputChange change = InputChange::None;
    // Inputs overlap as one button: pushing a second key while the first is held changes nothing,
    // and Up comes only when the last one is let go.
    if (down_ && !now.down) {
        change = InputChange::Up;
    } else if (!down_ && now.pushed) {
        // Pushed but no longer down means it went down and up between two looks, which would be
        // lost if only the held state were compared.
        change = now.down ? InputChange::Down : InputChange::Tap;
    }
    down_ = now.down;
    return change;
}

std::vector<std::string> unknownInputs(std::string_view field, std::span<const std::string> names,
                                       bool keys) {
    std::vector<std::string> out;
    for (const std::string& name : names) {
        const bool known = keys ? keyInput(name).has_value() : gamepadInput(name).has_value();
        if (!known) {
            out.push_back(std::string(field) + ": '" + name + "' is no " +
                          (keys ? "key" : "gamepad input"));
        }
    }
    return out;
}

}  // namespace game
