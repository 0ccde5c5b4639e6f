#pragma once
// Where frames are drawn: the scene's colour and depth (read back for screenshots, the depth
// also read by decals) and the light's shadow map.
#include "engine/render/gl/gl_objects.hpp"
#include "engine/render/render_types.hpp"

namespace tb::gl {

class SceneTarget {
public:
    void resize(PixelSize size);
    PixelSize size() const { return size_; }

    // Colour and depth: the solid scene, transparent things, effects and the overlay.
    void bindFull() const;
    // Colour only, so decals may sample the depth texture while drawing.
    void bindColourOnly() const;
    const Texture& depth() const { return depth_; }
    GLuint framebuffer() const { return full_.id(); }
    // Stretches this target's colour over `to` (the scene drawn at a lower render scale).
    void blitColourTo(const SceneTarget& to) const;

private:
    PixelSize size_;
    Texture colour_;
    Texture depth_;
    Framebuffer full_;
    Framebuffer colourOnly_;
};

// The scene drawn with several samples per pixel, then resolved into a single-sample target of
// the same size: its depth once the solid scene is drawn (the decals read it), its colour at
// the end.
class MultisampleTarget {
public:
    // False when the driver offers fewer than two samples; the target is then unused.
    bool resize(PixelSize size, int samples);
    // Whether the driver can draw into it. The driver answers only once it has done all it was
    // handed before, the programs' compiles included: asked while they run, it holds the page.
    bool complete() const;
    int samples() const { return samples_; }
    void bind() const;
    // `buffers`: GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT or both.
    void resolveInto(const SceneTarget& target, GLbitfield buffers) const;

private:
    PixelSize size_;
    int samples_ = 0;
    Renderbuffer colour_;
    Renderbuffer depth_;
    Framebuffer framebuffer_;
};

class ShadowMap {
public:
    explicit ShadowMap(int size);
    int size() const { return size_; }
    void bind() const;
    const Texture& depth() const { return depth_; }

private:
    int size_;
    Texture depth_;
    Framebuffer framebuffer_;
};

}  // namespace tb::gl
