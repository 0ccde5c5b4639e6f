/*
 * Turns one finger's position into a knob offset and a direction of length 0 to 1. A press claims
 * the pointer and goes straight through the drag path, so a tap already steers. Release and
 * disabling share one reset, which also frees the pointer for the next press.
 */
#include "game/vehicles/SimpleJoystick.hpp"

#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/core/reflection.hpp"
#include "engine/ui/ui_rect.hpp"

namespace game {

void SimpleJoystick::describe(tb::ClassBuilder<SimpleJoystick>& b) {
    b.field("joystickBG", &SimpleJoystick::joystickBG)
        .field("joystickHandle", &SimpleJoystick::joystickHandle)
        .field("joystickRadius", &SimpleJoystick::joystickRadius)
        .check(&SimpleJoystick::check);
}

std::vector<std::string> SimpleJoystick::check() const {
    if (joystickRadius > 0.0f) return {};
    return {"joystickRadius must be above 0, not " + std::to_string(joystickRadius)};
}

void SimpleJoystick::onPointerDown(const tb::UiPointerEvent& event) {
    if (pointer_ != kNoPointer) return;
    pointer_ = event.pointer;
    lockCamRotate = true;
    onDrag(event);
}

void SimpleJoystick::onDrag(const tb::UiPointerEvent& event) {
    if (event.pointer != pointer_) return;
    tb::Vec2 knob{0.0f};
    // Without a background, or when the position cannot be mapped onto it, the knob goes to the
    // centre instead of keeping its last offset.
    if (joystickBG) knob = joystickBG->screenToLocal(event.position, event.window).value_or(knob);
    const float distance = glm::length(knob);
    // With a radius of 100, an offset of (300, 400) has length 500, is scaled by 0.2 to (60, 80)
    // and gives an inputDir of (0.6, 0.8).
    if (distance > joystickRadius) knob *= joystickRadius / distance;
    if (joystickHandle) joystickHandle->anchoredPosition = knob;
    inputDir = joystickRadius > 0.0f ? knob / joystickRadius : tb::Vec2(0.0f);

    char line[64];
    std::snprintf(line, sizeof line, "(%.2f, %.2f)", inputDir.x, inputDir.y);
    tb::log::debug(line);
}

void SimpleJoystick::onPointerUp(const tb::UiPointerEvent& event) {
    if (event.pointer != pointer_) return;
    letGo();
}

void SimpleJoystick::OnDisable() {
    letGo();
}

void SimpleJoystick::letGo() {
    pointer_ = kNoPointer;
    lockCamRotate = false;
    if (joystickHandle) joystickHandle->anchoredPosition = tb::Vec2(0.0f);
    inputDir = tb::Vec2(0.0f);
}

}  // namespace game
