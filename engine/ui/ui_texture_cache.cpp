/*
 * Keeps one renderer texture per image, keyed by the image's address, with a weak reference beside
 * it so the cache does not keep the image alive. Textures are destroyed when a new image turns up
 * at a known address, in releaseUnused and in the destructor, so the renderer must outlive the
 * cache.
 */
#include "engine/ui/ui_texture_cache.hpp"

namespace tb {

UiTextureCache::~UiTextureCache() {
    for (auto& [image, entry] : entries_)
        renderer_.destroyTexture(entry.texture);
}

TextureHandle UiTextureCache::textureOf(const Sprite& sprite) {
    if (sprite.empty()) return {};
    const std::shared_ptr<const Image>& image = sprite.image();
    auto it = entries_.find(image.get());
    // An image freed and another made at the same address is a different picture.
    if (it != entries_.end() && it->second.image.lock() == image) return it->second.texture;
    if (it != entries_.end()) renderer_.destroyTexture(it->second.texture);
    TextureSettings settings;
    settings.repeat = false;
    const TextureHandle texture = renderer_.createTexture(
        *image, settings, sprite.name().empty() ? std::string_view("sprite") : sprite.name());
    // Also replaces a stale entry at the same address, whose texture was destroyed above.
    entries_[image.get()] = {image, texture};
    return texture;
}

void UiTextureCache::releaseUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.image.expired()) {
            renderer_.destroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tb
