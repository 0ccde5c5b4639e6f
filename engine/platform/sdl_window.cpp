#include "engine/platform/sdl_window.hpp"

#include <SDL.h>

namespace tb {

std::unique_ptr<AppWindow> AppWindow::open(PixelSize size, bool fullscreen, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("no display for a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Window* w = SDL_CreateWindow(
        "Tower Breaker", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
            (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!w) {
        error = std::string("the window would not open: ") + SDL_GetError();
        return nullptr;
    }
    return std::make_unique<AppWindow>(w);
}

AppWindow::~AppWindow() {
    SDL_DestroyWindow(window_);
}

PixelSize AppWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

}  // namespace tb
