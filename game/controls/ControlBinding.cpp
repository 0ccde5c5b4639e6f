/*
 * Each frame, frameTick turns the change its InputWatch reports into press and release calls on
 * the target button, then spends wheel steps as taps and refreshes the hint. pressing_ pairs the
 * calls: release does nothing unless a press was accepted before it. Awake gives the watch its
 * inputs, OnEnable starts from a clean state, and OnDisable cancels whatever is still held.
 */
#include "game/controls/ControlBinding.hpp"

#include <algorithm>

#include "engine/core/scene.hpp"
#include "engine/input/input_system.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/controls/button_reach.hpp"
#include "game/controls/input_frame.hpp"
#include "game/controls/presser_ids.hpp"

namespace game {
namespace {

// A wheel flung hard reports many steps in one frame; past this many the rest is dropped.
constexpr int kMaxWheelTapsPerFrame = 8;

}  // namespace

void ControlBinding::describe(tb::ClassBuilder<ControlBinding>& b) {
    b.field("button", &ControlBinding::button)
        .field("keys", &ControlBinding::keys)
        .field("gamepad", &ControlBinding::gamepad)
        .field("wheel", &ControlBinding::wheel)
        .field("stickPressAt", &ControlBinding::stickPressAt)
        .field("stickReleaseAt", &ControlBinding::stickReleaseAt)
        .field("keyHint", &ControlBinding::keyHint)
        .field("gamepadHint", &ControlBinding::gamepadHint)
        .field("hintAnchor", &ControlBinding::hintAnchor)
        .field("hintPivot", &ControlBinding::hintPivot)
        .field("hintOffset", &ControlBinding::hintOffset)
        .field("hintFontSize", &ControlBinding::hintFontSize)
        .check(&ControlBinding::check);
}

std::vector<std::string> ControlBinding::check() const {
    std::vector<std::string> problems = unknownInputs("keys", keys, true);
    for (std::string& p : unknownInputs("gamepad", gamepad, false))
        problems.push_back(std::move(p));
    if (wheel < -1 || wheel > 1)
        problems.push_back("wheel: " + std::to_string(wheel) + " is not -1, 0 or 1");
    // A NaN in either threshold fails these comparisons and so is reported, which the same test
    // written with the opposite signs would miss.
    if (!(stickPressAt > 0.0f && stickPressAt <= 1.0f && stickReleaseAt >= 0.0f &&
          stickReleaseAt <= stickPressAt)) {
        problems.push_back(
            "stickPressAt and stickReleaseAt must satisfy 0 <= release <= press"
            " and 0 < press <= 1");
    }
    if (!target())
        problems.push_back("no button: set 'button' or put the binding on a button's object");
    for (std::string& p : problems)
        p = "ControlBinding on '" + object().name() + "', " + p;
    return problems;
}

tb::UiButton* ControlBinding::target() const {
    if (tb::UiButton* b = button.get()) return b;
    return object().getComponent<tb::UiButton>();
}

// Built from the object's id and this binding's place among the bindings on it, so two bindings on
// one object differ. The place must stay the same from a press to its release, or the button is
// told another id.
int ControlBinding::presserId() const {
    const std::vector<ControlBinding*> onObject = object().getComponents<ControlBinding>();
    const auto at = std::find(onObject.begin(), onObject.end(), this) - onObject.begin();
    return bindingPresser(object().id(), static_cast<int>(at));
}

void ControlBinding::Awake() {
    watch_.watch(keys, gamepad);
}

void ControlBinding::OnEnable() {
    pressing_ = false;
    wheelSteps_ = 0.0f;
    if (const tb::InputSystem* input = scene().system<tb::InputSystem>())
        watch_.settle(input->state(), sticks());
}

void ControlBinding::Start() {
    if (tb::UiButton* b = target()) {
        hint_.attachTo(b->object(), {hintAnchor, hintPivot, hintOffset, hintFontSize});
    }
}

void ControlBinding::OnDisable() {
    // Hidden with its button: the press goes as a finger's does when its button disappears.
    release(true);
    hint_.show({});
}

void ControlBinding::press() {
    tb::UiButton* b = target();
    const tb::UiSystem* ui = scene().system<tb::UiSystem>();
    if (!b || !ui || pressing_ || !reachable(*b, *ui)) return;
    // A button that is not interactable ignores the press, as it ignores a finger's.
    pressing_ = b->interactable;
    // pressing_ is set before this call, so if the press disables this binding at once, OnDisable
    // still finds a press to release.
    b->press(presserId());
}

void ControlBinding::release(bool cancelled) {
    if (!pressing_) return;
    pressing_ = false;
    tb::UiButton* b = target();
    const tb::UiSystem* ui = scene().system<tb::UiSystem>();
    if (!b) return;
    // Stands for a finger still being on the button: one that has become unreachable since the
    // push gets false, and so does a cancel.
    const bool over = !cancelled && ui && reachable(*b, *ui);
    b->release(presserId(), over, cancelled);
}

// Whole steps become taps and a fraction is kept for later frames: with 0.25 stored, 2.5 more make
// 2.75, which gives two taps and leaves 0.75. Turning the other way drops what was stored.
void ControlBinding::tapWheel(float steps) {
    if (steps < 0.0f) wheelSteps_ = 0.0f;
    // Turns away NaN as well as 0; a NaN added to wheelSteps_ would stick there and block later
    // taps.
    if (!(steps > 0.0f)) return;
    wheelSteps_ += steps;
    for (int taps = 0; wheelSteps_ >= 1.0f; ++taps) {
        wheelSteps_ -= 1.0f;
        // Past the limit the loop goes on subtracting without pressing, so the surplus is used up
        // and not carried into the next frame: 10 steps give 8 taps and leave 0.
        if (taps >= kMaxWheelTapsPerFrame) continue;
        press();
        release(false);
    }
}

void ControlBinding::showHint() {
    const tb::InputSystem* input = scene().system<tb::InputSystem>();
    const tb::InputDevice device = input ? input->state().lastDevice() : tb::InputDevice::None;
    // A key is named only where it can press its button now: under the pause menu's dimming
    // or behind a question the play controls' hints would name keys that do nothing. The
    // hit-test behind that is only asked for while a hint could show.
    const tb::UiButton* b = target();
    const tb::UiSystem* ui = scene().system<tb::UiSystem>();
    const bool named = device == tb::InputDevice::Keyboard || device == tb::InputDevice::Gamepad;
    if (!named || !b || !ui || !reachable(*b, *ui)) {
        hint_.show({});
        return;
    }
    std::string text;
    if (device == tb::InputDevice::Keyboard) {
        const ControlInput* key = watch_.firstKey();
        text = !keyHint.empty() ? keyHint : key ? inputLabel(*key) : std::string();
    } else if (device == tb::InputDevice::Gamepad) {
        const ControlInput* pad = watch_.firstGamepadInput();
        text = !gamepadHint.empty() ? gamepadHint : pad ? inputLabel(*pad) : std::string();
    }
    hint_.show(text);
}

void ControlBinding::frameTick(float /*dt*/) {
    tb::InputSystem* input = scene().system<tb::InputSystem>();
    if (!input) return;
    const tb::InputState& state = input->state();
    // Inputs that come up because the focus went were not let go by the player, so their release
    // is passed on as a cancel.
    const bool lost = focusLostThisFrame(input->pump());
    switch (watch_.update(state, sticks())) {
        case InputChange::Down:
            press();
            break;
        case InputChange::Up:
            release(lost);
            break;
        case InputChange::Tap:
            press();
            release(lost);
            break;
        case InputChange::None:
            break;
    }
    // The sign makes steps in the bound direction positive, the only ones tapWheel counts: with
    // wheel at -1, a reading of -2 becomes 2 steps.
    if (wheel != 0) tapWheel(state.wheel() * static_cast<float>(wheel));
    // Comes last, so the hint reflects what a press in this frame did to the button.
    showHint();
}

}  // namespace game
