#pragma once
// Turns SDL's events into InputEvents for an InputPump: keys, the mouse as pointer 0, every
// finger as its own pointer from 1 up, the mouse wheel, game controllers (opened as they are
// plugged in), focus, background and quit.
//
// SDL also reports a touch as mouse events (and, when asked to, the mouse as a touch); those
// copies are dropped so a finger is never the mouse as well.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "engine/input/input_pump.hpp"

// SDL's types are only named here, so the code that drives the pump builds without SDL's headers.
union SDL_Event;
struct SDL_TouchFingerEvent;
struct SDL_WindowEvent;

namespace tb {

class SdlInputPump {
public:
    // Finger positions arrive as fractions of the window, and become pixels of this size.
    SdlInputPump(InputPump& pump, int windowWidth, int windowHeight);
    ~SdlInputPump();
    SdlInputPump(const SdlInputPump&) = delete;
    SdlInputPump& operator=(const SdlInputPump&) = delete;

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
    void closeController(std::int32_t instance);
    int freePointerId() const;

    // An opened game controller, closed when it goes.
    struct Controller;

    InputPump& pump_;
    int windowWidth_;
    int windowHeight_;
    // Fingers currently down, by SDL's (touch device, finger) ids, to their pointer id.
    std::map<std::pair<std::int64_t, std::int64_t>, int> fingers_;
    // By SDL's joystick instance id.
    std::map<std::int32_t, std::unique_ptr<Controller>> controllers_;
};

}  // namespace tb
