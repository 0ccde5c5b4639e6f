/*
 * Turns a stream of input events into the state the game asks for: what is held, what changed this
 * frame, and where sticks and pointers are. apply() sends each event to the handler for its type,
 * which updates the stored state and, where the player really did something, the last device used.
 * Sticks and triggers are stored as raw numbers and worked out again at each question. Losing
 * focus or the foreground goes through releaseAll(), which ends everything held.
 */
#include "engine/input/input_state.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/overload.hpp"

namespace tb {
namespace {
// Stretches what lies past the dead zone over 0 to 1, so the value rises from 0 without a jump.
// With a dead zone of 0.2, 0.6 gives 0.4 / 0.8 = 0.5. Amounts above 1 are cut to 1.
float beyondDeadZone(float amount, float deadZone) {
    return amount <= deadZone ? 0.0f : std::min(1.0f, (amount - deadZone) / (1.0f - deadZone));
}
GamepadAxis axisOf(GamepadTrigger trigger) {
    return trigger == GamepadTrigger::Left ? GamepadAxis::LeftTrigger : GamepadAxis::RightTrigger;
}
}  // namespace

void InputState::beginFrame() {
    keys_.beginFrame();
    buttons_.beginFrame();
    triggers_.beginFrame();
    pointerEvents_.clear();
    wheel_ = 0.0f;
}

void InputState::apply(const InputEvent& event) {
    std::visit(Overload{
                   [this](const KeyEvent& e) { onKey(e); },
                   [this](const PointerEvent& e) { onPointer(e); },
                   [this](const WheelEvent& e) { onWheel(e); },
                   [this](const GamepadButtonEvent& e) { onGamepadButton(e); },
                   [this](const GamepadAxisEvent& e) { onGamepadAxis(e); },
                   [this](const GamepadRemovedEvent&) { releaseGamepad(); },
                   [this](const FocusEvent& e) {
                       if (!e.focused) releaseAll();
                   },
                   [this](const AppStateEvent& e) {
                       if (!e.foreground) releaseAll();
                   },
                   [](const QuitEvent&) {},
               },
               event);
}

void InputState::releaseAll() {
    keys_.releaseAll();
    // The cancels are queued before the map is cleared, since each needs the pointer's last
    // position from it.
    for (const auto& [id, p] : pointersDown_) {
        pointerEvents_.push_back({id, PointerPhase::Cancel, p.position});
    }
    pointersDown_.clear();
    releaseGamepad();
}

const PointerState* InputState::pointer(int id) const {
    const auto it = pointersDown_.find(id);
    return it == pointersDown_.end() ? nullptr : &it->second;
}

float InputState::trigger(GamepadTrigger trigger) const {
    return beyondDeadZone(std::max(0.0f, rawAxis(axisOf(trigger))), settings_.triggerDeadZone);
}

void InputState::onKey(const KeyEvent& e) {
    if (e.down) {
        keys_.press(e.key);
        lastDevice_ = InputDevice::Keyboard;
    } else {
        keys_.release(e.key);
    }
}

void InputState::onPointer(const PointerEvent& e) {
    if (e.phase == PointerPhase::Press) {
        // A second press of a pointer already down starts it afresh, with a new press position and
        // no cancel for the old one.
        pointersDown_.insert_or_assign(e.pointer, PointerState{e.pointer, e.position, e.position});
        pointerEvents_.push_back(e);
        lastDevice_ = InputDevice::Pointer;
        return;
    }
    // Drags, releases and cancels of a pointer that is not down (cancelled by a focus loss,
    // say) have nothing left to act on.
    const auto it = pointersDown_.find(e.pointer);
    if (it == pointersDown_.end()) return;
    switch (e.phase) {
        case PointerPhase::Drag:
            it->second.position = e.position;
            pointerEvents_.push_back(e);
            lastDevice_ = InputDevice::Pointer;
            break;
        case PointerPhase::Release:
            pointerEvents_.push_back(e);
            pointersDown_.erase(it);
            break;
        case PointerPhase::Cancel:
            pointerEvents_.push_back({e.pointer, PointerPhase::Cancel, it->second.position});
            pointersDown_.erase(it);
            break;
        case PointerPhase::Press:
            break;
    }
}

void InputState::onWheel(const WheelEvent& e) {
    wheel_ += e.steps;
    if (e.steps != 0.0f) lastDevice_ = InputDevice::Pointer;
}

void InputState::onGamepadButton(const GamepadButtonEvent& e) {
    if (e.down) {
        buttons_.press(e.button);
        lastDevice_ = InputDevice::Gamepad;
    } else {
        buttons_.release(e.button);
    }
}

void InputState::onGamepadAxis(const GamepadAxisEvent& e) {
    // Stored before the switch, because the checks below read the whole stick or trigger back from
    // axes_.
    axes_[static_cast<std::size_t>(e.axis)] = e.raw;
    bool moved = false;
    switch (e.axis) {
        case GamepadAxis::LeftX:
        case GamepadAxis::LeftY:
            moved = leftStick() != Vec2(0.0f);
            break;
        case GamepadAxis::RightX:
        case GamepadAxis::RightY:
            moved = rightStick() != Vec2(0.0f);
            break;
        case GamepadAxis::LeftTrigger:
        case GamepadAxis::RightTrigger: {
            const GamepadTrigger t =
                e.axis == GamepadAxis::LeftTrigger ? GamepadTrigger::Left : GamepadTrigger::Right;
            updateTrigger(t);
            moved = trigger(t) > 0.0f;
            break;
        }
        case GamepadAxis::Count:
            break;
    }
    // Resting sticks jitter inside the dead zone; only a real push counts as using the pad.
    if (moved) lastDevice_ = InputDevice::Gamepad;
}

void InputState::releaseGamepad() {
    buttons_.releaseAll();
    triggers_.releaseAll();
    // Centred too, or a trigger or stick would go on reading as pushed until the device's next
    // axis event.
    axes_.fill(0);
}

void InputState::updateTrigger(GamepadTrigger t) {
    const float value = trigger(t);
    // Between the two thresholds nothing changes, so a trigger resting near one of them doesn't
    // flicker. If it presses at 0.5 and releases below 0.4, 0.45 keeps whichever state it had.
    if (value >= settings_.triggerPressAt) {
        triggers_.press(t);
    } else if (value < settings_.triggerReleaseAt) {
        triggers_.release(t);
    }
}

Vec2 InputState::stick(GamepadAxis x, GamepadAxis y) const {
    // The device reports y down; the game reads a pushed-forward stick as y up.
    const Vec2 raw(rawAxis(x), -rawAxis(y));
    const float length = std::sqrt(raw.x * raw.x + raw.y * raw.y);
    const float scaled = beyondDeadZone(length, settings_.stickDeadZone);
    // Scaling by length keeps the direction: a raw (1, 1) has length 1.414, is cut to 1 and gives
    // about (0.707, 0.707). A stick at rest returns early, which also avoids dividing by a zero
    // length.
    return scaled == 0.0f ? Vec2(0.0f) : raw * (scaled / length);
}

float InputState::rawAxis(GamepadAxis axis) const {
    // The negative side reaches one step further: -32768 / 32767 is just below -1, so it is raised
    // to -1.
    return std::max(-1.0f, axes_[static_cast<std::size_t>(axis)] / 32767.0f);
}

}  // namespace tb
