#pragma once
// The game's window: a resizable OpenGL window, with SDL's video and game controllers up for as
// long as it is open.
#include <memory>

#include "engine/core/pixel_size.hpp"
#include "engine/core/result.hpp"
#include "engine/platform/sdl_subsystems.hpp"

struct SDL_Window;

namespace tb {

class SdlWindow {
public:
    // Full screen takes the desktop's size and keeps it; the size is then the one to come back
    // to. A failure says why, when there is no display to open a window on.
    static Result<std::unique_ptr<SdlWindow>> open(PixelSize size, bool fullscreen);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    PixelSize drawableSize() const;

private:
    SdlWindow(SdlSubsystems video, SDL_Window* window)
        : video_(std::move(video)), window_(window) {}

    SdlSubsystems video_;  // quit after the window is gone
    SDL_Window* window_;
};

}  // namespace tb
