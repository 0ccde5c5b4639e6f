#include "engine/platform/sdl_window.hpp"

#include <SDL.h>

namespace tb {

Result<std::unique_ptr<SdlWindow>> SdlWindow::open(PixelSize size, bool fullscreen) {
    Result<SdlSubsystems> video = SdlSubsystems::start(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    if (!video) return fail("no display for a window: " + video.error());
    // Frames reach the window by a colour blit from the renderer's own targets, so its
    // framebuffer has no depth buffer (one that a browser would clear with every frame shown).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Window* w = SDL_CreateWindow(
        "Tower Breaker", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
            (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!w) return fail(std::string("the window would not open: ") + SDL_GetError());
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(*video), w));
}

SdlWindow::~SdlWindow() {
    SDL_DestroyWindow(window_);
}

PixelSize SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

}  // namespace tb
