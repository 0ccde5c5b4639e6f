#pragma once
// A pressable control. Two actions can be wired, both as authored data (see ui_action.hpp):
//   onClick  called once when a press that began on the button is lifted over it;
//   onHold   called with true when the button is pressed and with false when it lets go: on
//            release, when the pointer slides off the button, or when the pointer is cancelled
//            (focus lost). Sliding back on does not press it again. With several fingers on
//            one button, true comes with the first and false when the last has gone.
// A button that is not interactable ignores new presses (they still do not reach what lies
// behind it), but a hold that began while it was interactable still gets its false.
// Its target image is tinted by the state: disabled, pressed or normal.
//
// A presser is a pointer id (0 and up) or any negative id of the game's choosing: keys and
// gamepad buttons press through the same calls, so they obey the same rules as a finger.
// A button can have the focus (keyboard and gamepad menus): the overlay then draws a ring of
// focusColor round it, on top of the whole UI.
#include <set>
#include <string>
#include <vector>

#include "engine/core/reflection.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/ui_image.hpp"

namespace tb {

class UiButton : public ComponentOf<UiButton>, public PointerHandler {
public:
    bool interactable = true;
    // The image the state tints and the game swaps sprites on; none: the image on this object.
    Ref<UiImage> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Color focusColor{1.0f, 0.82f, 0.2f, 1.0f};

    Ref<Component> onClickTarget;
    std::string onClickMethod;
    std::string onClickArgument;  // the fixed argument, as text; empty for a method without one
    Ref<Component> onHoldTarget;
    std::string onHoldMethod;  // takes a bool

    static void describe(ClassBuilder<UiButton>& b);

    void setOnClick(Component& target, std::string method, std::string argument = {});
    void setOnHold(Component& target, std::string method);

    UiImage* image() const;
    // The tint for the target image now.
    const Color& tint() const;
    bool pressed() const { return !presses_.over.empty(); }
    bool holding() const { return !presses_.holding.empty(); }
    bool focused() const { return presses_.focused; }
    void setFocused(bool focused) { presses_.focused = focused; }
    // What is wrong with the wiring, one line per action, naming this object; empty when fine.
    // The scene loader reports these for every loaded button.
    std::vector<std::string> wiringProblems() const;

    void press(int presser);
    // The presser is over the button (true) or has slid off it (false).
    void hover(int presser, bool over);
    // Lifted over the button or not, or cancelled.
    void release(int presser, bool over, bool cancelled);

    void onPointerDown(const UiPointerEvent& e) override { press(e.pointer); }
    void onDrag(const UiPointerEvent& e) override { hover(e.pointer, e.overTarget); }
    void onPointerUp(const UiPointerEvent& e) override {
        release(e.pointer, e.overTarget, e.cancelled);
    }

private:
    // Who is pressing now, and the focus; a copied button starts untouched. Sets, so a flood
    // of pointers on one button costs in proportion to its events.
    struct Presses {
        std::set<int> down;     // pressed while interactable, not yet released
        std::set<int> over;     // of those, the ones over the button
        std::set<int> holding;  // whose press turned the hold action on
        bool focused = false;
        Presses() = default;
        Presses(const Presses&) {}
        Presses& operator=(const Presses&) { return *this; }
    };

    void click();
    void hold(bool on);
    void report(const std::string& problem) const;

    Presses presses_;
};

}  // namespace tb
