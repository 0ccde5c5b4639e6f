#pragma once
// Uploads each sprite's image to the renderer once and hands out its texture; images are told
// apart by identity, so every sprite sharing one image shares one texture.
#include <memory>
#include <unordered_map>

#include "engine/render/renderer.hpp"
#include "engine/ui/ui_overlay.hpp"

namespace tb {

class UiTextureCache {
public:
    explicit UiTextureCache(Renderer& renderer) : renderer_(renderer) {}
    ~UiTextureCache();
    UiTextureCache(const UiTextureCache&) = delete;
    UiTextureCache& operator=(const UiTextureCache&) = delete;

    // Null for an empty sprite.
    TextureHandle textureOf(const Sprite& sprite);
    SpriteTextureLookup lookup() {
        return [this](const Sprite& s) { return textureOf(s); };
    }
    // Frees the textures of images nobody holds any more (a frame's end is a good moment).
    void releaseUnused();

private:
    struct Entry {
        std::weak_ptr<const Image> image;
        TextureHandle texture;
    };
    Renderer& renderer_;
    std::unordered_map<const Image*, Entry> entries_;
};

}  // namespace tb
