#pragma once
// The OpenGL backend: OpenGL 3.3 core on desktop, OpenGL ES 3.0 (and so WebGL2) elsewhere.
// Frames are drawn into the renderer's own framebuffer, which readPixels reads back; with a
// window they are then copied to it and shown.
#include <memory>
#include <string>

#include "engine/core/result.hpp"
#include "engine/render/renderer.hpp"

namespace tb {

class SdlGlContext;
class SdlWindow;

struct GlRendererSettings {
    GraphicsQuality quality = GraphicsQuality::High;
    // Creating the renderer then only starts what the GPU must answer (its shader programs'
    // compile and link, the check of its framebuffer), and finishSetUp() asks for the answers.
    // In a browser every such question waits on the GPU's process, which compiles meanwhile:
    // there a start-up in steps asks once setUpAnswered(), or the frames do (see finishSetUp).
#ifdef __EMSCRIPTEN__
    bool finishSetUpLater = true;
#else
    bool finishSetUpLater = false;
#endif
};

class GlRenderer final : public Renderer {
public:
    // No window: frames are only read back. A failure says why no GL context can be had (no
    // display and no offscreen driver, or no GL 3.3 / ES 3.0) or a pass cannot be set up, a
    // shader program included unless settings.finishSetUpLater.
    static Result<std::unique_ptr<GlRenderer>> createOffscreen(
        PixelSize size, const GlRendererSettings& settings = {});
    // Draws into the game's window; it stays the caller's and must outlive the renderer. The
    // size follows the window's drawable size; call resize when it changes.
    static Result<std::unique_ptr<GlRenderer>> createForWindow(
        const SdlWindow& window, const GlRendererSettings& settings = {});
    // The same on the window's context made beforehand, so a start-up in turns can make the
    // context (the browser's slow WebGL set-up) and the renderer in turns of their own.
    static Result<std::unique_ptr<GlRenderer>> createForContext(
        std::unique_ptr<SdlGlContext> context, const GlRendererSettings& settings = {});
    ~GlRenderer() override;

    PixelSize size() const override;
    void resize(PixelSize size) override;
    Image readPixels() override;
    // GL version and renderer, for the log.
    const std::string& contextDescription() const;
    // Without waiting: whether finishSetUp() would return at once. True after it ran.
    bool setUpAnswered() const;
    // The set-up's outcome: a failing shader program is named with its stage and the
    // compiler's message. Asked once; a renderer whose set-up failed draws nothing. When the
    // caller did not ask, the first frame that finds setUpAnswered() does, and frames before it
    // are not drawn.
    Result<void> finishSetUp();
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
    static Result<std::unique_ptr<GlRenderer>> finish(std::unique_ptr<Backend> backend,
                                                      PixelSize size,
                                                      const GlRendererSettings& settings);
    std::unique_ptr<Backend> backend_;
};

}  // namespace tb
