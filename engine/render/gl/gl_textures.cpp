/*
 * Creates GL textures from pixels and binds them for drawing, by handle or as built-ins. Uploaded
 * ones sit in a map keyed by handle id; white and two soft discs are made at construction, so a GL
 * context must exist by then, and the font atlas on its first use. Draws bind through the caller's
 * StateCache, while creating a texture binds directly, so making the atlas in mid-frame has to
 * reset the cache.
 */
#include "engine/render/gl/gl_textures.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tb::gl {
namespace {

Texture makeTexture(int width, int height, GLenum internalFormat, GLenum format, const void* pixels,
                    const TextureSettings& settings) {
    Texture t = Texture::create();
    glBindTexture(GL_TEXTURE_2D, t.id());
    // Rows are tightly packed. With GL's default alignment of 4, a one-channel atlas 30 pixels
    // wide would be read at 32 bytes a row and come out sheared.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels);
    const GLint wrap = settings.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (settings.smooth) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        // GL's default minifying filter expects mip levels, so without this line a texture with
        // only level 0 would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return t;
}

// A white disc whose alpha falls from the centre by `falloff(r)`, r in 0..1.
Texture radial(const std::function<float(float)>& falloff) {
    constexpr int kSize = 64;
    Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Samples at pixel centres, so x runs from -0.984 to 0.984. In the corners r reaches
            // about 1.39, which is why the falloffs clamp 1 - r at zero.
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            const float a = std::clamp(falloff(std::sqrt(dx * dx + dy * dy)), 0.0f, 1.0f);
            image.set(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255.0f))});
        }
    }
    return makeTexture(kSize, kSize, GL_RGBA8, GL_RGBA, image.bytes().data(), {false, true});
}

}  // namespace

TextureStore::TextureStore() {
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = makeTexture(1, 1, GL_RGBA8, GL_RGBA, white, {true, false});
    // Smoothstep falloff against the glow's plain square: at r = 0.5 this gives 0.5 and the glow
    // 0.25.
    softSpot_ = radial([](float r) {
        const float t = std::clamp(1.0f - r, 0.0f, 1.0f);
        return t * t * (3.0f - 2.0f * t);
    });
    glow_ = radial([](float r) {
        const float t = std::clamp(1.0f - r, 0.0f, 1.0f);
        return t * t;
    });
}

void TextureStore::upload(TextureHandle handle, const Image& image,
                          const TextureSettings& settings) {
    textures_[handle.id] =
        makeTexture(image.width, image.height, GL_RGBA8, GL_RGBA, image.bytes().data(), settings);
}

void TextureStore::release(TextureHandle handle) {
    textures_.erase(handle.id);
}

GLuint TextureStore::builtin(BuiltinTexture which, const FontAtlas* fonts, StateCache& state) {
    switch (which) {
        case BuiltinTexture::SoftSpot:
            return softSpot_.id();
        case BuiltinTexture::Glow:
            return glow_.id();
        case BuiltinTexture::FontAtlas:
            // Until a font with a filled atlas is passed, this falls back to white and tries again
            // on the next call.
            if (!fontAtlas_ && fonts && fonts->atlasWidth() > 0) {
                fontAtlas_ = makeTexture(fonts->atlasWidth(), fonts->atlasHeight(), GL_R8, GL_RED,
                                         fonts->coverage().data(), {false, true});
                // Made on whichever unit was active, in the middle of a frame.
                state.forget();
            }
            return fontAtlas_ ? fontAtlas_.id() : white_.id();
        case BuiltinTexture::White:
            break;
    }
    return white_.id();
}

bool TextureStore::bind(int unit, const TextureRef& ref, const FontAtlas* fonts,
                        StateCache& state) {
    if (ref.handle) {
        // A handle with no entry, such as a released one, falls through to the built-in.
        if (auto it = textures_.find(ref.handle.id); it != textures_.end()) {
            state.bindTexture(unit, it->second.id());
            return false;
        }
    }
    const GLuint id = builtin(ref.builtin, fonts, state);
    state.bindTexture(unit, id);
    // Compares ids because white may have stood in for the atlas, and white must not be read as
    // coverage.
    return ref.builtin == BuiltinTexture::FontAtlas && fontAtlas_ && id == fontAtlas_.id();
}

void TextureStore::bindOrWhite(int unit, TextureHandle handle, StateCache& state) {
    bind(unit, {handle, BuiltinTexture::White}, nullptr, state);
}

}  // namespace tb::gl
