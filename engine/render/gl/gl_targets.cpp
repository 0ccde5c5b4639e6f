/*
 * Allocates the images a frame is drawn into and copies pixels between them. A frame may be drawn
 * into the multisampled target, resolved into a scene target of the same size, then stretched over
 * a larger one. The bind methods set the viewport along with the framebuffer, while resizing,
 * resolving and blitting leave their own framebuffers bound and the viewport alone. Bind the
 * wanted target again after any of those, before drawing.
 */
#include "engine/render/gl/gl_targets.hpp"

#include <algorithm>

namespace tb::gl {
namespace {

// Allocates storage without filling it and leaves the new texture bound to the active unit.
Texture depthTexture(int width, int height) {
    Texture t = Texture::create();
    glBindTexture(GL_TEXTURE_2D, t.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // GL's default minifying filter expects mipmaps; with this single level the texture would be
    // incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

void SceneTarget::resize(PixelSize size) {
    // A zero side, as from a minimised window, becomes 1, so 0x600 is stored as 1x600.
    size.width = std::max(size.width, 1);
    size.height = std::max(size.height, 1);
    // A matching size is enough only once the framebuffers exist, so the first call builds them
    // whatever the size.
    if (size == size_ && full_) return;
    size_ = size;

    colour_ = Texture::create();
    glBindTexture(GL_TEXTURE_2D, colour_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    depth_ = depthTexture(size.width, size.height);

    full_ = Framebuffer::create();
    glBindFramebuffer(GL_FRAMEBUFFER, full_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_.id(), 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.id(), 0);

    // Shares the colour texture with full_, so drawing through either lands in the same image.
    // With no depth attached, the depth test passes everywhere.
    colourOnly_ = Framebuffer::create();
    glBindFramebuffer(GL_FRAMEBUFFER, colourOnly_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_.id(), 0);
}

void SceneTarget::bindFull() const {
    glBindFramebuffer(GL_FRAMEBUFFER, full_.id());
    glViewport(0, 0, size_.width, size_.height);
}

void SceneTarget::bindColourOnly() const {
    glBindFramebuffer(GL_FRAMEBUFFER, colourOnly_.id());
    glViewport(0, 0, size_.width, size_.height);
}

void SceneTarget::blitColourTo(const SceneTarget& to) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, full_.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.full_.id());
    // Linear filtering is allowed because colour alone is copied; GL accepts a depth blit with
    // GL_NEAREST only. From 960x540 to 1920x1080, each source pixel covers 2x2.
    glBlitFramebuffer(0, 0, size_.width, size_.height, 0, 0, to.size_.width, to.size_.height,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

bool MultisampleTarget::resize(PixelSize size, int samples) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Asking for 8 samples where the driver offers 4 gives 4.
    samples = std::min(samples, static_cast<int>(most));
    if (samples < 2) {
        // Zero matches no later request for two or more samples, so the next usable one allocates
        // afresh.
        samples_ = 0;
        return false;
    }
    // True here means allocated, not drawable: complete() answers that separately.
    if (size == size_ && samples == samples_) return true;
    size_ = size;
    samples_ = samples;
    colour_ = Renderbuffer::create();
    glBindRenderbuffer(GL_RENDERBUFFER, colour_.id());
    // Both formats match SceneTarget's, which GL ES requires when resolving samples; change them
    // together.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.width, size.height);
    depth_ = Renderbuffer::create();
    glBindRenderbuffer(GL_RENDERBUFFER, depth_.id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.width,
                                     size.height);
    framebuffer_ = Framebuffer::create();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_.id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.id());
    return true;
}

bool MultisampleTarget::complete() const {
    // Leaves this framebuffer bound, with the viewport unchanged.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void MultisampleTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glViewport(0, 0, size_.width, size_.height);
}

void MultisampleTarget::resolveInto(const SceneTarget& target, GLbitfield buffers) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer());
    // One rectangle serves both sides, since GL ES does not scale while resolving: `target` must
    // have this size. GL_NEAREST is required once depth is among the buffers.
    glBlitFramebuffer(0, 0, size_.width, size_.height, 0, 0, size_.width, size_.height, buffers,
                      GL_NEAREST);
}

ShadowMap::ShadowMap(int size) : size_(std::max(size, 16)) {
    depth_ = depthTexture(size_, size_);
    glBindTexture(GL_TEXTURE_2D, depth_.id());
    // Hardware comparison with linear filtering gives a 2x2 soft edge per tap.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Sampling now returns a comparison instead of a depth, so the shader needs a shadow sampler.
    // With GL_LEQUAL and a stored depth of 0.40, a reference of 0.55 gives 0 and one of 0.40 gives
    // 1.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

    framebuffer_ = Framebuffer::create();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.id(), 0);
    // There is no colour attachment, and desktop GL 3.3 calls a framebuffer incomplete while its
    // draw or read buffer names a missing one. Both settings belong to the framebuffer bound
    // above.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
}

void ShadowMap::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    // The viewport becomes the map's square, so the scene's target must be bound through its own
    // method afterwards.
    glViewport(0, 0, size_, size_);
}

}  // namespace tb::gl
