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

private:
    PixelSize size_;
    Texture colour_;
    Texture depth_;
    Framebuffer full_;
    Framebuffer colourOnly_;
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
