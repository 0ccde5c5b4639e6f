#pragma once
// Text from TrueType fonts: both faces baked at a few sizes into one 8-bit coverage atlas, and
// other sizes scaled from the nearest larger bake. Measuring and laying out use the very same
// metrics, so text measured for alignment lands where it is drawn.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render_frame.hpp"

namespace tb {

struct TextMetrics {
    float width = 0.0f;        // widest line
    float height = 0.0f;       // first ascender to last descender
    float lineAdvance = 0.0f;  // baseline to baseline
    float ascent = 0.0f;       // baseline below the top of a line
    int lines = 0;
};

struct GlyphQuad {
    PixelRect rect;  // window pixels
    UvRect uv;       // in the atlas
};

class FontAtlas {
public:
    // The bundled open font, regular and bold.
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Reads and bakes both faces. A face that cannot be read or baked is logged with its path
    // and draws nothing; its text measures as empty.
    static FontAtlas load(const std::string& regularPath = kRegularPath,
                          const std::string& boldPath = kBoldPath);

    FontAtlas(FontAtlas&&) noexcept;
    FontAtlas& operator=(FontAtlas&&) noexcept;
    ~FontAtlas();

    bool hasFace(FontFace face) const;
    int atlasWidth() const;
    int atlasHeight() const;
    // Coverage, one byte per pixel, row 0 at the top.
    const std::vector<unsigned char>& coverage() const;

    TextMetrics measure(std::string_view utf8, float size, FontFace face) const;
    // Glyph quads of `text` aligned in its box, in reading order.
    std::vector<GlyphQuad> layout(const OverlayText& text) const;

    // Faces and baked glyphs; opaque outside the source file.
    struct Data;

private:
    explicit FontAtlas(std::unique_ptr<Data> data);
    std::unique_ptr<Data> data_;
};

// Unicode code points of UTF-8 text; broken sequences become U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view text);

}  // namespace tb
