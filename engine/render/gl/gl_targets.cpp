#include "engine/render/gl/gl_targets.hpp"

#include <algorithm>

namespace tb::gl {
namespace {

Texture depthTexture(int width, int height) {
    Texture t = Texture::create();
    glBindTexture(GL_TEXTURE_2D, t.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

void SceneTarget::resize(PixelSize size) {
    size.width = std::max(size.width, 1);
    size.height = std::max(size.height, 1);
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

ShadowMap::ShadowMap(int size) : size_(std::max(size, 16)) {
    depth_ = depthTexture(size_, size_);
    glBindTexture(GL_TEXTURE_2D, depth_.id());
    // Hardware comparison with linear filtering gives a 2x2 soft edge per tap.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

    framebuffer_ = Framebuffer::create();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.id(), 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
}

void ShadowMap::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glViewport(0, 0, size_, size_);
}

}  // namespace tb::gl
