#pragma once
// The game's window: a resizable OpenGL window that SDL closes when this goes.
#include <memory>
#include <string>

#include "engine/core/pixel_size.hpp"

struct SDL_Window;

namespace tb {

class AppWindow {
public:
    // Full screen takes the desktop's size and keeps it; the size is then the one to come back
    // to. Null, with the reason in `error`, when there is no display to open a window on.
    static std::unique_ptr<AppWindow> open(PixelSize size, bool fullscreen, std::string& error);
    // Takes charge of a window SDL made.
    explicit AppWindow(SDL_Window* window) : window_(window) {}
    ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    PixelSize drawableSize() const;

private:
    SDL_Window* window_;
};

}  // namespace tb
