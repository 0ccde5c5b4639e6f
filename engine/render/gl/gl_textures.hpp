#pragma once
// Uploaded textures by handle, plus the built-in ones every frame may name.
#include <unordered_map>

#include "engine/assets/generated/image.hpp"
#include "engine/render/font_atlas.hpp"
#include "engine/render/frame_plan.hpp"
#include "engine/render/gl/gl_objects.hpp"
#include "engine/render/gl/gl_state.hpp"

namespace tb::gl {

class TextureStore {
public:
    TextureStore();  // needs a current context

    void upload(TextureHandle handle, const Image& image, const TextureSettings& settings);
    void release(TextureHandle handle);

    // Binds `ref` (its handle if alive, else its built-in) to texture unit `unit`; true when the
    // bound texture is the font atlas, whose one channel is coverage.
    bool bind(int unit, const TextureRef& ref, const FontAtlas* fonts, StateCache& state);
    // Binds an uploaded texture, or white when there is none.
    void bindOrWhite(int unit, TextureHandle handle, StateCache& state);

private:
    GLuint builtin(BuiltinTexture which, const FontAtlas* fonts, StateCache& state);

    std::unordered_map<std::uint32_t, Texture> textures_;
    Texture white_;
    Texture softSpot_;
    Texture glow_;
    Texture fontAtlas_;
};

}  // namespace tb::gl
