#include "engine/render/gl_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.hpp"
#include "engine/platform/sdl_gl_context.hpp"

#include "engine/render/gl/decal_pass.hpp"
#include "engine/render/gl/effect_pass.hpp"
#include "engine/render/gl/gl_api.hpp"
#include "engine/render/gl/gl_meshes.hpp"
#include "engine/render/gl/gl_state.hpp"
#include "engine/render/gl/gl_targets.hpp"
#include "engine/render/gl/gl_textures.hpp"
#include "engine/render/gl/mesh_pass.hpp"
#include "engine/render/gl/overlay_pass.hpp"
#include "engine/render/gl/sky_pass.hpp"

namespace tb {

// Member order matters: everything after the context holds GL objects and must go first.
struct GlRenderer::Backend {
    bool gles = false;
    std::string description;  // GL version and renderer
    std::unique_ptr<SdlGlContext> context;
    std::optional<gl::TextureStore> textures;
    gl::MeshStore meshes;
    gl::SceneTarget target;  // the window's size: the overlay, read-back and shown frames
    gl::SceneTarget scaled;  // the 3D scene below a render scale of 1
    gl::MultisampleTarget multisample;
    bool useScaled = false;
    bool useMultisample = false;
    GraphicsProfile profile;
    // Until the set-up is finished: the programs of the passes below, compiling.
    std::optional<gl::ProgramBatch> programs;
    Result<void> setUp;
    std::optional<gl::ShadowMap> shadowMap;
    gl::MeshPass meshPass;
    gl::SkyPass skyPass;
    gl::DecalPass decalPass;
    gl::EffectPass effectPass;
    gl::OverlayPass overlayPass;
    gl::StateCache state;
};

void GlRenderer::sizeSceneTargets(Backend& b, PixelSize size) {
    b.target.resize(size);
    const float scale = std::clamp(b.profile.renderScale, 0.25f, 1.0f);
    const PixelSize scaled{std::max(1, static_cast<int>(std::lround(size.width * scale))),
                           std::max(1, static_cast<int>(std::lround(size.height * scale)))};
    b.useScaled = scaled != size;
    if (b.useScaled) b.scaled.resize(scaled);
    b.useMultisample =
        b.profile.msaaSamples > 1 && b.multisample.resize(scaled, b.profile.msaaSamples);
    // While the programs compile, finishSetUp asks for them.
    if (b.useMultisample && !b.programs) b.useMultisample = b.multisample.complete();
}

GlRenderer::GlRenderer(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {}

GlRenderer::~GlRenderer() = default;

Result<std::unique_ptr<GlRenderer>> GlRenderer::finish(std::unique_ptr<Backend> b, PixelSize size,
                                                       const GlRendererSettings& settings) {
    b->gles = !gl::contextIsDesktop();
    if (gl::contextVersion() < 30 || (!b->gles && gl::contextVersion() < 33))
        return fail("renderer: the context is OpenGL " + std::to_string(gl::contextVersion()) +
                    " (as major*10+minor); 3.3 or ES 3.0 is needed");
    b->description = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " on " +
                     reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // The programs first, so the driver compiles them while the rest is set up.
    b->programs.emplace(b->gles);
    b->meshPass.init(*b->programs);
    b->skyPass.init(*b->programs);
    b->decalPass.init(*b->programs);
    b->effectPass.init(*b->programs);
    b->overlayPass.init(*b->programs);
    b->textures.emplace();
    b->profile = graphicsProfile(settings.quality);
    b->shadowMap.emplace(std::max(b->profile.shadowMapSize, 16));
    sizeSceneTargets(*b, size);
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(std::move(b)));
    if (!settings.finishSetUpLater) {
        if (Result<void> done = renderer->finishSetUp(); !done) return done.failure();
    }
    renderer->setGraphicsQuality(settings.quality);
    return renderer;
}

Result<std::unique_ptr<GlRenderer>> GlRenderer::createOffscreen(
    PixelSize size, const GlRendererSettings& settings) {
    Result<std::unique_ptr<SdlGlContext>> context = SdlGlContext::offscreen();
    if (!context) return context.failure();
    auto b = std::make_unique<Backend>();
    b->context = std::move(*context);
    return finish(std::move(b), size, settings);
}

Result<std::unique_ptr<GlRenderer>> GlRenderer::createForWindow(
    const SdlWindow& window, const GlRendererSettings& settings) {
    Result<std::unique_ptr<SdlGlContext>> context = SdlGlContext::forWindow(window);
    if (!context) return context.failure();
    return createForContext(std::move(*context), settings);
}

Result<std::unique_ptr<GlRenderer>> GlRenderer::createForContext(
    std::unique_ptr<SdlGlContext> context, const GlRendererSettings& settings) {
    auto b = std::make_unique<Backend>();
    b->context = std::move(context);
    const PixelSize size = b->context->drawableSize();
    return finish(std::move(b), size, settings);
}

PixelSize GlRenderer::size() const {
    return backend_->target.size();
}

void GlRenderer::resize(PixelSize size) {
    sizeSceneTargets(*backend_, size);
}

void GlRenderer::applyGraphics(const GraphicsProfile& profile) {
    Backend& b = *backend_;
    // Without shadows the map stays as it was, unused; a level with them sizes it again.
    if (profile.shadowMapSize > 0 && profile.shadowMapSize != b.shadowMap->size())
        b.shadowMap.emplace(profile.shadowMapSize);
    b.profile = profile;
    b.meshPass.setShadowTaps(profile.shadowTaps);
    b.meshPass.setTextureDetail(profile.textureDetail);
    sizeSceneTargets(b, b.target.size());
}

const std::string& GlRenderer::contextDescription() const {
    return backend_->description;
}

bool GlRenderer::setUpAnswered() const {
    return !backend_->programs || backend_->programs->done();
}

Result<void> GlRenderer::finishSetUp() {
    Backend& b = *backend_;
    if (!b.programs) return b.setUp;
    b.setUp = b.programs->finish();
    b.programs.reset();
    if (b.useMultisample) b.useMultisample = b.multisample.complete();
    b.target.bindFull();
    if (b.setUp && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        b.setUp = fail("renderer: the scene framebuffer is incomplete on " + b.description);
    return b.setUp;
}

void GlRenderer::waitForFrames() {
    glFinish();
}

int GlRenderer::shadowMapSize() const {
    return backend_->shadowMap->size();
}

void GlRenderer::uploadMesh(MeshHandle handle, const MeshData& mesh) {
    backend_->meshes.upload(handle, mesh);
}

void GlRenderer::releaseMesh(MeshHandle handle) {
    backend_->meshes.release(handle);
}

void GlRenderer::uploadTexture(TextureHandle handle, const Image& image,
                               const TextureSettings& settings) {
    backend_->textures->upload(handle, image, settings);
}

void GlRenderer::releaseTexture(TextureHandle handle) {
    backend_->textures->release(handle);
}

FrameStats GlRenderer::draw(const RenderFrame& frame, const FramePlan& plan) {
    Backend& b = *backend_;
    if (b.programs) {
        // The frames go by undrawn while the driver still compiles in the background: asking
        // now would hold the browser's page until it is done.
        if (!b.programs->done()) return plan.stats;
        if (Result<void> done = finishSetUp(); !done)
            log::error(done.error() + "; nothing is drawn");
    }
    if (!b.setUp) return plan.stats;
    gl::DrawCounter counter;
    const FontAtlas* fontAtlas = plan.overlayBatches.empty() ? nullptr : &fonts();

    // Uploads and resizes since the last frame set GL state behind the cache's back.
    gl::StateCache& state = b.state;
    state.forget();
    // Clears and blits obey the scissor; only the overlay's clipped batches want it.
    state.enable(GL_SCISSOR_TEST, false);

    b.meshes.uploadInstances(plan, state);
    b.meshPass.drawShadowMap(plan, b.meshes, *b.shadowMap, state, counter);

    // The 3D scene goes to the scaled target when drawn below full size, the solid part of it
    // first through the multisampled one; the overlay always to the full-size target.
    const gl::SceneTarget& scene = b.useScaled ? b.scaled : b.target;
    if (b.useMultisample)
        b.multisample.bind();
    else
        scene.bindFull();
    state.colourMask(true, true, true, true);
    state.depthMask(true);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Alpha stays 1 from here on, so read-back frames are opaque.
    state.colourMask(true, true, true, false);

    b.meshPass.drawBatches(frame, plan, false, b.meshes, *b.textures, *b.shadowMap, state, counter);
    b.skyPass.draw(frame, plan, state, counter);
    // Decals read the solid scene's depth, resolved out of the multisampled target. Smooth
    // effects go back into that target after them, so transparent things and effects are
    // antialiased as the solid scene is; otherwise they draw at one sample per pixel.
    const bool smooth = b.useMultisample && b.profile.smoothEffects;
    if (b.useMultisample) {
        if (!smooth)
            b.multisample.resolveInto(scene, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        else if (!plan.decalBatches.empty())
            b.multisample.resolveInto(scene, GL_DEPTH_BUFFER_BIT);
    }
    if (smooth)
        b.multisample.bind();
    else
        scene.bindColourOnly();
    b.decalPass.draw(plan, scene.depth(), scene.size(), *b.textures, state, counter);
    if (!smooth) scene.bindFull();
    b.meshPass.drawBatches(frame, plan, true, b.meshes, *b.textures, *b.shadowMap, state, counter);
    b.effectPass.draw(plan, b.profile.smoothEffects, *b.textures, state, counter);
    if (smooth) b.multisample.resolveInto(scene, GL_COLOR_BUFFER_BIT);
    if (b.useScaled) b.scaled.blitColourTo(b.target);
    b.target.bindFull();
    b.overlayPass.draw(plan, *b.textures, fontAtlas, state, counter);
    // As a frame leaves it for the uploads between frames: whole pixels written, no vertex
    // array of ours bound to take an upload's buffer bindings, depth written (glClear obeys it).
    state.colourMask(true, true, true, true);
    state.depthMask(true);
    state.bindVertexArray(0);

    if (b.context->hasWindow()) {
        const PixelSize window = b.context->drawableSize();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, b.target.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, b.target.size().width, b.target.size().height, 0, 0, window.width,
                          window.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        b.context->swap();
    }

    FrameStats stats = plan.stats;
    stats.drawCalls = counter.drawCalls;
    stats.triangles = counter.triangles;
    return stats;
}

Image GlRenderer::readPixels() {
    const PixelSize s = backend_->target.size();
    Image image(s.width, s.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backend_->target.framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<Rgba8> bottomUp(image.pixels.size());
    glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom; images from the top.
    const std::size_t row = static_cast<std::size_t>(s.width);
    for (int y = 0; y < s.height; ++y) {
        std::memcpy(&image.pixels[static_cast<std::size_t>(y) * row],
                    &bottomUp[static_cast<std::size_t>(s.height - 1 - y) * row],
                    row * sizeof(Rgba8));
    }
    return image;
}

}  // namespace tb
