/*
 * Stateless lookups that translate SDL's key codes, controller buttons and controller axes into
 * the engine's enums. Letters and digits are found by arithmetic on the code, everything else by a
 * switch. A control without a counterpart comes back as nullopt, and the input pump then feeds no
 * event for it.
 */
#include "engine/input/sdl_input_mapping.hpp"

namespace tb {

std::optional<Key> keyFromSdl(SDL_Keycode key) {
    // SDL's letter codes run from a to z without a gap, so the offset from SDLK_a is also the
    // offset from Key::A: SDLK_d is 3 further on and gives Key::D. Key must keep its letters
    // adjacent and in this order.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    // Digits work the same way: SDLK_7 lands 7 past Digit0, on Digit7, as long as the ten digits
    // stay in sequence in Key.
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (key - SDLK_0));
    }
    switch (key) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_RETURN:
        // The keypad's Enter is merged with the main one, while keypad plus and minus below stay
        // separate keys.
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_PLUS:
        // The key code ignores shift, so a layout with plus on shift and equals reports
        // SDLK_EQUALS for that key.
        case SDLK_EQUALS:
            return Key::Plus;
        case SDLK_MINUS:
            return Key::Minus;
        case SDLK_KP_PLUS:
            return Key::KeypadPlus;
        case SDLK_KP_MINUS:
            return Key::KeypadMinus;
        default:
            return std::nullopt;
    }
}

std::optional<GamepadButton> gamepadButtonFromSdl(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DpadRight;
        // Stick clicks, the guide button and SDL's invalid value end here.
        default:
            return std::nullopt;
    }
}

std::optional<GamepadAxis> gamepadAxisFromSdl(SDL_GameControllerAxis axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return GamepadAxis::RightTrigger;
        default:
            return std::nullopt;
    }
}

}  // namespace tb
