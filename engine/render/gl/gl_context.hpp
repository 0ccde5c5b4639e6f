#pragma once
// An SDL window with an OpenGL context: desktop GL 3.3 core where there is one, else GLES 3.0.
// Offscreen, the window is hidden and frames are only read back; with no display at all SDL's
// offscreen video driver gives a real context on the software rasteriser.
#include <memory>
#include <string>

#include "engine/render/render_types.hpp"

struct SDL_Window;

namespace tb::gl {

class Context {
public:
    // A hidden window of its own. Null, with the reason in `error`, when no context can be had.
    static std::unique_ptr<Context> offscreen(std::string& error);
    // A context on a window the platform layer made with SDL_WINDOW_OPENGL; the window stays
    // theirs.
    static std::unique_ptr<Context> forWindow(SDL_Window* window, std::string& error);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    bool gles() const { return gles_; }
    bool hasWindow() const { return !ownsWindow_; }
    PixelSize drawableSize() const;
    void swap();
    const std::string& description() const { return description_; }

private:
    Context() = default;
    static std::unique_ptr<Context> create(SDL_Window* window, bool ownsWindow, std::string& error);

    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    bool ownsWindow_ = false;
    bool gles_ = false;
    std::string description_;
};

}  // namespace tb::gl
