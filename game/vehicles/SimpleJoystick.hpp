#pragma once
// The on-screen joystick: a finger pressed on its area moves the knob with it, held within
// joystickRadius of the centre, and inputDir is the knob's offset over the radius (x right,
// y forward). Several fingers can be down at once elsewhere (drive while turning the turret):
// the joystick follows the pointer that pressed it.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/pointer_handler.hpp"

namespace tb {
template <class T>
class ClassBuilder;
class UiRect;
}  // namespace tb

namespace game {

class SimpleJoystick : public tb::ComponentOf<SimpleJoystick>, public tb::PointerHandler {
public:
    static void describe(tb::ClassBuilder<SimpleJoystick>& b);

    tb::Ref<tb::UiRect> joystickBG;
    tb::Ref<tb::UiRect> joystickHandle;
    float joystickRadius = 100.0f;
    tb::Vec2 inputDir{0.0f};     // written by code
    bool lockCamRotate = false;  // written by code: the joystick is pressed

    void onPointerDown(const tb::UiPointerEvent& event) override;
    void onDrag(const tb::UiPointerEvent& event) override;
    void onPointerUp(const tb::UiPointerEvent& event) override;
    // A hidden joystick hears no more of its finger: it lets go (the tank would otherwise drive
    // on by itself once the joystick is hidden under a held finger).
    void OnDisable() override;

    std::vector<std::string> check() const;

private:
    void letGo();

    static constexpr int kNoPointer = -1;
    // Only the finger that pressed the joystick moves it, so a second finger straying onto it
    // neither takes it over nor lets it go.
    int pointer_ = kNoPointer;
};

}  // namespace game
