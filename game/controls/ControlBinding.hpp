#pragma once
// Binds keys and gamepad inputs to an on-screen button: pushing the input presses that very
// button and letting go releases it, through the same calls a finger makes. So every rule of
// the button holds for them as for a finger: a hold button hears true on the push and false
// on the release, a click comes on the release, a button that is not interactable, hidden,
// covered by a panel or shrunk away with one ignores the push. Losing the window's focus lets
// go of everything as a cancel (no click), as it does for fingers. The mouse wheel can tap the
// button, once per wheel step.
//
// It sits on the button's object (or names the button), with the button's inputs in one
// binding. While a keyboard or a gamepad was the last thing used, a hint beside the button
// names its key or gamepad input, as long as the button could be pressed (not under the pause
// menu's dimming or a question); a touch hides it again. A binding with hints and no inputs
// only names keys that act elsewhere (W, A, S, D and the left stick drive the tank directly).
#include <string>
#include <vector>

#include "engine/core/reflection.hpp"
#include "engine/ui/ui_button.hpp"
#include "game/controls/hint_label.hpp"
#include "game/controls/input_watch.hpp"

namespace game {

class ControlBinding : public tb::ComponentOf<ControlBinding> {
public:
    tb::Ref<tb::UiButton> button;      // none: the button on this object
    std::vector<std::string> keys;     // "Space", "Left", "Plus"...
    std::vector<std::string> gamepad;  // "A", "Start", "RightTrigger", "RightStickLeft"...
    int wheel = 0;                     // 1: a tap per wheel step away, -1: towards; 0: none
    float stickPressAt = 0.5f;         // stick deflection that presses, 0..1
    float stickReleaseAt = 0.35f;      // and below which it lets go
    std::string keyHint;               // the hint's text; empty: the first key's label
    std::string gamepadHint;           // empty: the first gamepad input's label
    tb::Vec2 hintAnchor{0.5f, 1.0f};
    tb::Vec2 hintPivot{0.5f, 0.0f};
    tb::Vec2 hintOffset{0.0f, 8.0f};
    float hintFontSize = 26.0f;

    static void describe(tb::ClassBuilder<ControlBinding>& b);
    std::vector<std::string> check() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void frameTick(float dt) override;
    void OnDisable() override;

    tb::UiButton* target() const;
    // The binding's inputs hold its button down now.
    bool pressing() const { return pressing_; }
    const HintLabel& hint() const { return hint_; }

private:
    // Distinct from every pointer id (those are 0 and up) and from every other binding's.
    int presserId() const;
    void press();
    void release(bool cancelled);
    void tapWheel(float steps);
    void showHint();
    StickThresholds sticks() const { return {stickPressAt, stickReleaseAt}; }

    InputWatch watch_;
    float wheelSteps_ = 0.0f;  // wheel steps this way not yet spent on a tap
    bool pressing_ = false;
    HintLabel hint_{"ControlHint"};
};

}  // namespace game
