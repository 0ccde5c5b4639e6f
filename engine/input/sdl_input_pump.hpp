#pragma once
// Turns SDL's events into InputEvents for an InputPump: keys, the mouse as pointer 0, every
// finger as its own pointer from 1 up, the mouse wheel, game controllers (opened as they are
// plugged in), focus, background and quit.
//
// SDL also reports a touch as mouse events (and, when asked to, the mouse as a touch); those
// copies are dropped so a finger is never the mouse as well.
#include <SDL.h>

#include <map>
#include <memory>
#include <utility>

#include "engine/input/input_pump.hpp"

namespace tb {

class SdlInputPump {
public:
    // Finger positions arrive as fractions of the window, and become pixels of this size.
    SdlInputPump(InputPump& pump, int windowWidth, int windowHeight);

    // Feeds every event waiting in SDL's queue.
    void pollEvents();
    // While a replay brings the input: empties SDL's queue so the window stays alive, and keeps
    // only its resizes and a close, so the replayed player's input is the only input.
    void pollWindowEvents();
    void handle(const SDL_Event& event);
    void setWindowSize(int width, int height);

private:
    void handleMouse(const SDL_Event& event);
    void handleFinger(const SDL_TouchFingerEvent& finger);
    void handleWindow(const SDL_WindowEvent& window);
    void openController(int deviceIndex);
    void closeController(SDL_JoystickID instance);
    int freePointerId() const;

    struct ControllerClose {
        void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
    };

    InputPump& pump_;
    int windowWidth_;
    int windowHeight_;
    // Fingers currently down, by SDL's (touch device, finger) ids, to their pointer id.
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
    std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, ControllerClose>> controllers_;
};

}  // namespace tb
