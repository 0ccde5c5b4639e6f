/*
 * Gets an OpenGL context on either a hidden window of its own or one handed in, and gives back
 * what it took when it goes. Both factories first take an SDL video reference and then meet in one
 * shared creation step, which tries desktop GL, then GLES, and checks the version actually
 * obtained. From that step on, the object's destructor does the cleanup, on failure as well as at
 * the end of normal use.
 */
#include "engine/render/gl/gl_context.hpp"

#include <SDL2/SDL.h>

#include "engine/render/gl/gl_api.hpp"

namespace tb::gl {
namespace {

// One video subsystem reference per context, so SDL stays up as long as any context lives.
bool startVideo(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    error = SDL_GetError();
    return false;
}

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

}  // namespace

std::unique_ptr<Context> Context::offscreen(std::string& error) {
    std::string reason;
    // SDL_GetHint also sees the environment variable, so a driver chosen from outside is reported
    // as failing rather than replaced.
    if (!startVideo(reason)) {
        // No display: fall back to the driver that needs none.
        if (SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            if (!startVideo(reason)) {
                error = "offscreen rendering: SDL video cannot start (" + reason + ")";
                return nullptr;
            }
        } else {
            error = "offscreen rendering: SDL video cannot start (" + reason + ")";
            return nullptr;
        }
    }
    // SDL reads these attributes when it creates an OpenGL window, so they are set before it.
    requestDesktop();
    // Frames go to the renderer's own framebuffer; the window's is never drawn to.
    SDL_Window* window =
        SDL_CreateWindow("Tower Breaker", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        const char* driver = SDL_GetCurrentVideoDriver();
        error = std::string("offscreen rendering: no OpenGL window on SDL video driver '") +
                (driver ? driver : "none") + "' (" + SDL_GetError() +
                "); SDL_VIDEODRIVER=offscreen renders without a display";
        // No Context exists yet to return the video reference, so it is returned by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return create(window, true, error);
}

std::unique_ptr<Context> Context::forWindow(SDL_Window* window, std::string& error) {
    if (!window) {
        error = "renderer: no window given";
        return nullptr;
    }
    std::string reason;
    if (!startVideo(reason)) {
        error = "renderer: SDL video cannot start (" + reason + ")";
        return nullptr;
    }
    return create(window, false, error);
}

// Takes over the caller's video reference, and the window too if ownsWindow is set. Callers must
// not release either after a null result, as the destructor already has.
std::unique_ptr<Context> Context::create(SDL_Window* window, bool ownsWindow, std::string& error) {
    std::unique_ptr<Context> c(new Context());
    c->window_ = window;
    c->ownsWindow_ = ownsWindow;
    // The attributes are global to SDL: a window from outside may come with others set, and an
    // earlier fallback may have left GLES requested.
    requestDesktop();
    c->glContext_ = SDL_GL_CreateContext(window);
    if (!c->glContext_) {
        // Copied now, because the second attempt can overwrite SDL's error text.
        const std::string desktopError = SDL_GetError();
        requestGles();
        c->glContext_ = SDL_GL_CreateContext(window);
        if (!c->glContext_) {
            error = "renderer: neither OpenGL 3.3 core (" + desktopError + ") nor OpenGL ES 3.0 (" +
                    SDL_GetError() + ") is available";
            return nullptr;  // the destructor gives the window and SDL video back
        }
    }
    SDL_GL_MakeCurrent(window, c->glContext_);
    c->gles_ = !contextIsDesktop();
    // ES 3.0 reports 30 and passes, while desktop 3.2 reports 32 and is refused. The query needs
    // the context made current above.
    if (contextVersion() < 30 || (!c->gles_ && contextVersion() < 33)) {
        error = "renderer: the context is OpenGL " + std::to_string(contextVersion()) +
                " (as major*10+minor); 3.3 or ES 3.0 is needed";
        return nullptr;
    }
    c->description_ = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " on " +
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!ownsWindow) SDL_GL_SetSwapInterval(1);
    return c;
}

Context::~Context() {
    // The context goes before its window, and the video subsystem last, since both depend on it.
    if (glContext_) SDL_GL_DeleteContext(glContext_);
    if (ownsWindow_ && window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PixelSize Context::drawableSize() const {
    PixelSize s;
    // Asks for pixels, which can outnumber the window's own units on a high-density display.
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

void Context::swap() {
    if (!ownsWindow_) SDL_GL_SwapWindow(window_);
}

}  // namespace tb::gl
