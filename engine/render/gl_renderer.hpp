#pragma once
// The OpenGL backend: OpenGL 3.3 core on desktop, OpenGL ES 3.0 (and so WebGL2) elsewhere.
// Frames are drawn into the renderer's own framebuffer, which readPixels reads back; with a
// window they are then copied to it and shown.
#include <memory>
#include <string>

#include "engine/render/renderer.hpp"

struct SDL_Window;

namespace tb {

struct GlRendererSettings {
    GraphicsQuality quality = GraphicsQuality::High;
};

class GlRenderer final : public Renderer {
public:
    // No window: frames are only read back. Null, with the reason in `error`, when no GL
    // context can be had (no display and no offscreen driver, or no GL 3.3 / ES 3.0).
    static std::unique_ptr<GlRenderer> createOffscreen(PixelSize size, std::string& error,
                                                       const GlRendererSettings& settings = {});
    // Draws into a window made with SDL_WINDOW_OPENGL; it stays the caller's and must outlive
    // the renderer. The size follows the window's drawable size; call resize when it changes.
    static std::unique_ptr<GlRenderer> createForWindow(SDL_Window* window, std::string& error,
                                                       const GlRendererSettings& settings = {});
    ~GlRenderer() override;

    PixelSize size() const override;
    void resize(PixelSize size) override;
    Image readPixels() override;
    // GL version and renderer, for the log.
    const std::string& contextDescription() const;
    // Returns once every frame issued so far is drawn, so a frame's time can be measured
    // without a window's swap to wait on.
    void waitForFrames();

protected:
    void uploadMesh(MeshHandle handle, const MeshData& mesh) override;
    void releaseMesh(MeshHandle handle) override;
    void uploadTexture(TextureHandle handle, const Image& image,
                       const TextureSettings& settings) override;
    void releaseTexture(TextureHandle handle) override;
    FrameStats draw(const RenderFrame& frame, const FramePlan& plan) override;
    int shadowMapSize() const override;
    void applyGraphics(const GraphicsProfile& profile) override;

private:
    struct Backend;
    // Sizes the targets the 3D scene is drawn into for the window's size and the profile.
    static void sizeSceneTargets(Backend& backend, PixelSize size);
    explicit GlRenderer(std::unique_ptr<Backend> backend);
    static std::unique_ptr<GlRenderer> finish(std::unique_ptr<Backend> backend, PixelSize size,
                                              const GlRendererSettings& settings,
                                              std::string& error);
    std::unique_ptr<Backend> backend_;
};

}  // namespace tb
