/*
 * Drains SDL's event queue and passes each event on to the InputPump in the engine's own terms.
 * pollEvents sends everything through handle, which translates simple events itself and leaves
 * mouse, touch, window and controller events to helpers. Two maps carry state between events: the
 * fingers now down with their pointer ids, and the controllers now open. The window size is kept
 * as well, because touch positions are scaled by it, so it has to follow every resize.
 */
#include "engine/input/sdl_input_pump.hpp"

#include <SDL.h>

#include <string>
#include <type_traits>

#include "engine/core/log.hpp"
#include "engine/input/sdl_input_mapping.hpp"

namespace tb {

// The header keeps SDL's ids in plain integers of the same width.
static_assert(std::is_same_v<SDL_JoystickID, std::int32_t>);
// Another id width in SDL stops the build here instead of cutting ids short in the keys of
// fingers_.
static_assert(std::is_same_v<SDL_TouchID, std::int64_t> &&
              std::is_same_v<SDL_FingerID, std::int64_t>);

// Owns one open SDL handle and closes it on destruction. Copying is deleted because two owners
// would close the same handle twice.
struct SdlInputPump::Controller {
    explicit Controller(SDL_GameController* opened) : handle(opened) {}
    ~Controller() { SDL_GameControllerClose(handle); }
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;
    SDL_GameController* handle;
};

SdlInputPump::SdlInputPump(InputPump& pump, int windowWidth, int windowHeight)
    : pump_(pump), windowWidth_(windowWidth), windowHeight_(windowHeight) {}

// Defined here because destroying controllers_ needs the complete Controller, which the header
// only declares.
SdlInputPump::~SdlInputPump() = default;

void SdlInputPump::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle(event);
}

// Goes round handle, so key, pointer, controller, focus and app state events are taken off the
// queue and dropped. Resizes still have to be kept, or touches after the replay would be scaled by
// an old size.
void SdlInputPump::pollWindowEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) pump_.feed(QuitEvent{});
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            setWindowSize(event.window.data1, event.window.data2);
    }
}

void SdlInputPump::setWindowSize(int width, int height) {
    windowWidth_ = width;
    windowHeight_ = height;
}

void SdlInputPump::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key makes SDL send further key-down events marked as repeats; skipping them
            // leaves one event for each press.
            if (event.key.repeat) break;
            if (const std::optional<Key> key = keyFromSdl(event.key.keysym.sym)) {
                pump_.feed(KeyEvent{*key, event.type == SDL_KEYDOWN});
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            handleMouse(event);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event.tfinger);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const auto button = gamepadButtonFromSdl(
                    static_cast<SDL_GameControllerButton>(event.cbutton.button))) {
                pump_.feed(GamepadButtonEvent{*button, event.type == SDL_CONTROLLERBUTTONDOWN});
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (const auto axis =
                    gamepadAxisFromSdl(static_cast<SDL_GameControllerAxis>(event.caxis.axis))) {
                // The value goes on as SDL's raw 16-bit number: sticks span -32768 to 32767,
                // triggers 0 to 32767.
                pump_.feed(GamepadAxisEvent{*axis, event.caxis.value});
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            openController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closeController(event.cdevice.which);
            break;
        case SDL_WINDOWEVENT:
            handleWindow(event.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // Forgets the held fingers without feeding releases for them. Their later moves and
            // lifts find no entry in handleFinger and are ignored.
            fingers_.clear();
            pump_.feed(AppStateEvent{false});
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            pump_.feed(AppStateEvent{true});
            break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            pump_.feed(QuitEvent{});
            break;
        default:
            break;
    }
}

void SdlInputPump::handleMouse(const SDL_Event& event) {
    constexpr int kMouse = 0;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            // Only the left button acts as the pointer; other buttons feed nothing.
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
            const PointerPhase phase =
                event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Press : PointerPhase::Release;
            pump_.feed(PointerEvent{kMouse, phase, Vec2(b.x, b.y)});
            return;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& m = event.motion;
            // Moving without the button held is hovering, which no control reacts to.
            if (m.which == SDL_TOUCH_MOUSEID || !pump_.state().pointer(kMouse)) return;
            pump_.feed(PointerEvent{kMouse, PointerPhase::Drag, Vec2(m.x, m.y)});
            return;
        }
        case SDL_MOUSEWHEEL: {
            const SDL_MouseWheelEvent& w = event.wheel;
            if (w.which == SDL_TOUCH_MOUSEID) return;
            // A flipped wheel reports the opposite sign, so -1.5 becomes 1.5 and both settings
            // mean the same to the engine. Fractions from smooth wheels are kept, and a purely
            // sideways scroll gives zero and feeds nothing.
            const float steps = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -w.preciseY : w.preciseY;
            if (steps != 0.0f) pump_.feed(WheelEvent{steps});
            return;
        }
        default:
            return;
    }
}

void SdlInputPump::handleFinger(const SDL_TouchFingerEvent& finger) {
    if (finger.touchId == SDL_MOUSE_TOUCHID) return;
    // SDL gives touches as fractions of the window: 0.25 and 0.5 in an 800 by 600 window become
    // pixel 200, 300.
    const Vec2 position(finger.x * static_cast<float>(windowWidth_),
                        finger.y * static_cast<float>(windowHeight_));
    const auto key = std::make_pair(finger.touchId, finger.fingerId);
    const auto it = fingers_.find(key);
    if (finger.type == SDL_FINGERDOWN) {
        // A finger that is reported down again while still listed keeps its id. For a new one the
        // id is picked before the entry is added, so the search sees only the other fingers.
        const int id = it != fingers_.end() ? it->second : freePointerId();
        fingers_[key] = id;
        pump_.feed(PointerEvent{id, PointerPhase::Press, position});
        return;
    }
    // A finger that went down before a focus loss is no pointer any more.
    if (it == fingers_.end()) return;
    if (finger.type == SDL_FINGERMOTION) {
        pump_.feed(PointerEvent{it->second, PointerPhase::Drag, position});
    } else {
        // The release goes out while the entry still exists, since erasing it invalidates the
        // iterator and frees the id for the next finger.
        pump_.feed(PointerEvent{it->second, PointerPhase::Release, position});
        fingers_.erase(it);
    }
}

void SdlInputPump::handleWindow(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            fingers_.clear();
            pump_.feed(FocusEvent{false});
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            pump_.feed(FocusEvent{true});
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            setWindowSize(window.data1, window.data2);
            break;
        default:
            break;
    }
}

// Takes a device index, as SDL's added event carries, whereas closeController takes an instance
// id, as the removed event does.
void SdlInputPump::openController(int deviceIndex) {
    // Controllers present at start-up are announced too; one already open stays as it is.
    if (controllers_.count(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        log::warning("gamepad " + std::to_string(deviceIndex) +
                     " could not be opened: " + SDL_GetError());
        return;
    }
    // Device indices shift as controllers come and go, but the instance id stays with the
    // connection, so it is the key that closeController can look up later.
    const SDL_JoystickID instance =
        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    controllers_[instance] = std::make_unique<Controller>(controller);
    const char* name = SDL_GameControllerName(controller);
    log::info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
}

void SdlInputPump::closeController(std::int32_t instance) {
    // Erasing the entry destroys its Controller, which closes the handle. A device that was never
    // opened erases nothing and feeds no event.
    if (controllers_.erase(instance)) pump_.feed(GamepadRemovedEvent{});
}

// Starts at 1 because pointer 0 is the mouse. With ids 1 and 3 held it returns 2; the search ends
// at the latest one past the number of fingers held.
int SdlInputPump::freePointerId() const {
    // The lowest id no finger holds, so ids stay small and a lifted finger's id comes back.
    for (int id = 1;; ++id) {
        bool taken = false;
        for (const auto& [finger, pointer] : fingers_)
            taken = taken || pointer == id;
        if (!taken) return id;
    }
}

}  // namespace tb
