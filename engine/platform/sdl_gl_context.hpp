#pragma once
// An OpenGL context from SDL: desktop GL 3.3 core where there is one, else GLES 3.0. Offscreen,
// the window is a hidden one of its own and frames are only read back; with no display at all
// SDL's offscreen video driver gives a real context on the software rasteriser. The renderer
// checks which GL it got: this knows windows and contexts, not GL itself.
#include <memory>

#include "engine/core/pixel_size.hpp"
#include "engine/core/result.hpp"
#include "engine/platform/sdl_subsystems.hpp"

struct SDL_Window;

namespace tb {

class SdlWindow;

class SdlGlContext {
public:
    // On a hidden window of its own; a failure says why no context can be had.
    static Result<std::unique_ptr<SdlGlContext>> offscreen();
    // A context on the game's window, which must outlive it.
    static Result<std::unique_ptr<SdlGlContext>> forWindow(const SdlWindow& window);
    ~SdlGlContext();
    SdlGlContext(const SdlGlContext&) = delete;
    SdlGlContext& operator=(const SdlGlContext&) = delete;

    bool hasWindow() const { return !ownsWindow_; }
    PixelSize drawableSize() const;
    void swap();

private:
    SdlGlContext(SdlSubsystems video, SDL_Window* window, bool ownsWindow)
        : video_(std::move(video)), window_(window), ownsWindow_(ownsWindow) {}
    static Result<std::unique_ptr<SdlGlContext>> create(std::unique_ptr<SdlGlContext> context);

    SdlSubsystems video_;  // quit after the context and its window are gone
    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    bool ownsWindow_ = false;
};

}  // namespace tb
