/*
 * Both factories start SDL video, pair it with a window and hand a half-built object to create(),
 * which adds the GL context and gives it back. Once that object exists its destructor does the
 * cleaning up, so an early error return needs no release code of its own. ownsWindow_ tells the
 * two kinds apart afterwards: it decides who destroys the window and whether swap() does anything.
 */
#include "engine/platform/sdl_gl_context.hpp"

#include <SDL.h>

#include "engine/platform/sdl_window.hpp"

namespace tb {
namespace {

// SDL keeps these attributes as global state and reads them when a window or context is made, so
// they must be set before either call.
void requestDesktop() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
}

void requestGles() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
}

// Video, and with no display the driver that needs none.
Result<SdlSubsystems> startOffscreenVideo() {
    Result<SdlSubsystems> video = SdlSubsystems::start(SDL_INIT_VIDEO);
    // The hint also reflects the SDL_VIDEODRIVER environment variable, so a driver chosen from
    // outside is kept and its failure is reported instead of being replaced.
    if (!video && SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        video = SdlSubsystems::start(SDL_INIT_VIDEO);
    }
    return video;
}

}  // namespace

Result<std::unique_ptr<SdlGlContext>> SdlGlContext::offscreen() {
    Result<SdlSubsystems> video = startOffscreenVideo();
    if (!video) return fail("offscreen rendering: SDL video cannot start (" + video.error() + ")");
    requestDesktop();
    // Frames go to the renderer's own framebuffer; the window's is never drawn to.
    SDL_Window* window =
        SDL_CreateWindow("Tower Breaker", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        const char* driver = SDL_GetCurrentVideoDriver();
        return fail(std::string("offscreen rendering: no OpenGL window on SDL video driver '") +
                    (driver ? driver : "none") + "' (" + SDL_GetError() +
                    "); SDL_VIDEODRIVER=offscreen renders without a display");
    }
    return create(std::unique_ptr<SdlGlContext>(new SdlGlContext(std::move(*video), window, true)));
}

Result<std::unique_ptr<SdlGlContext>> SdlGlContext::forWindow(const SdlWindow& window) {
    Result<SdlSubsystems> video = SdlSubsystems::start(SDL_INIT_VIDEO);
    if (!video) return fail("renderer: SDL video cannot start (" + video.error() + ")");
    return create(
        std::unique_ptr<SdlGlContext>(new SdlGlContext(std::move(*video), window.handle(), false)));
}

Result<std::unique_ptr<SdlGlContext>> SdlGlContext::create(std::unique_ptr<SdlGlContext> c) {
    requestDesktop();
    c->glContext_ = SDL_GL_CreateContext(c->window_);
    if (!c->glContext_) {
        // Copied now because the GLES attempt below can overwrite SDL's error text, and the final
        // message quotes both reasons.
        const std::string desktopError = SDL_GetError();
        requestGles();
        c->glContext_ = SDL_GL_CreateContext(c->window_);
        // The context gives its window and SDL video back as it goes.
        if (!c->glContext_)
            return fail("renderer: neither OpenGL 3.3 core (" + desktopError +
                        ") nor OpenGL ES 3.0 (" + SDL_GetError() + ") is available");
    }
    SDL_GL_MakeCurrent(c->window_, c->glContext_);
    // Asks for one swap per display refresh. An offscreen context never swaps, so it has no use
    // for this.
    if (!c->ownsWindow_) SDL_GL_SetSwapInterval(1);
    return c;
}

SdlGlContext::~SdlGlContext() {
    // The context goes before the window it was made on; video_ is a member, so it quits only
    // after this body has run.
    if (glContext_) SDL_GL_DeleteContext(glContext_);
    if (ownsWindow_ && window_) SDL_DestroyWindow(window_);
}

PixelSize SdlGlContext::drawableSize() const {
    PixelSize s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

void SdlGlContext::swap() {
    if (!ownsWindow_) SDL_GL_SwapWindow(window_);
}

}  // namespace tb
