/*
 * Loading parses two font files and rasterises a fixed set of characters at three pixel heights
 * into one bitmap. Measuring and layout both decode UTF-8 and send the characters through the same
 * walk, which applies kerning and advances the pen. Layout walks at least twice: first for the
 * line widths that alignment needs, then to emit quads. The baked tables are indexed by a
 * character's place in kRanges, so packing and lookup rely on the same range order.
 */
#include "engine/render/font_atlas.hpp"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/core/log.hpp"

namespace tb {
namespace {

// Must stay in ascending order: bakeFor takes the first entry that is not smaller than the
// requested size.
constexpr std::array<float, 3> kBakedSizes = {16.0f, 32.0f, 64.0f};
// Printable ASCII, then Latin-1 and Latin Extended-A (Turkish letters live there).
struct CodeRange {
    int first;
    int count;
};
// Covers 32 to 126 and 160 to 383. Each baked table holds the ranges back to back in this order.
constexpr std::array<CodeRange, 2> kRanges = {{{32, 95}, {160, 224}}};
// Must lie inside kRanges, because walk looks it up in the baked table without another check.
constexpr char32_t kFallback = U'?';

bool inRanges(char32_t c) {
    for (const CodeRange& r : kRanges) {
        if (c >= static_cast<char32_t>(r.first) && c < static_cast<char32_t>(r.first + r.count))
            return true;
    }
    return false;
}

// Place of a code point in a baked table, or -1 outside the ranges. Code point 233 falls in the
// second range, so its index is 95 + 233 - 160 = 168.
int glyphIndex(char32_t c) {
    int base = 0;
    for (const CodeRange& r : kRanges) {
        if (c >= static_cast<char32_t>(r.first) && c < static_cast<char32_t>(r.first + r.count)) {
            return base + static_cast<int>(c) - r.first;
        }
        base += r.count;
    }
    return -1;
}

// Must equal the sum of the counts in kRanges: it sizes every baked table and is the stride of the
// kerning key.
constexpr int kGlyphsPerBake = 95 + 224;

}  // namespace

struct FontAtlas::Data {
    struct Face {
        // While this is false, measure returns empty metrics and layout returns no quads, so the
        // other fields are not read for text.
        bool ready = false;
        // Must be kept for as long as the face is used: `info` points into these bytes rather than
        // copying them, and pack reads them again.
        std::vector<unsigned char> file;
        stbtt_fontinfo info{};
        float ascent = 0, descent = 0, lineGap = 0;  // unscaled font units
        // One table per entry of kBakedSizes, indexed by glyphIndex.
        std::array<std::vector<stbtt_packedchar>, kBakedSizes.size()> baked;
        // Kerning of the pairs met so far, in font units: the font's own lookup is a search
        // through its tables for every pair of letters of every text drawn each frame.
        mutable std::unordered_map<std::uint32_t, int> kerning;

        // Both characters must be in kRanges, or the -1 index would make the key collide with
        // another pair's. For 'A' then 'V' the key is 33 * 319 + 54 = 10581. The method is const
        // yet fills the cache, so callers on several threads need their own locking.
        int kern(char32_t previous, char32_t c) const {
            const auto key =
                static_cast<std::uint32_t>(glyphIndex(previous) * kGlyphsPerBake + glyphIndex(c));
            // The 0 is a placeholder that marks the pair as new; a pair whose kerning really is 0
            // is still looked up only once.
            auto [at, added] = kerning.try_emplace(key, 0);
            if (added) {
                at->second = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(previous),
                                                           static_cast<int>(c));
            }
            return at->second;
        }
    };
    std::array<Face, 2> faces;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;

    const Face& face(FontFace f) const { return faces[f == FontFace::Bold ? 1 : 0]; }
};

namespace {

// An empty file counts as a failure, so the parser is handed at least one byte.
bool readFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

// Bakes every ready face at every size into an atlas of `width` x `height`; false if it does
// not fit.
bool pack(FontAtlas::Data& d, int width, int height) {
    d.width = width;
    d.height = height;
    // Every attempt starts from a blank bitmap, so nothing from a smaller try that failed remains
    // in it.
    d.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    stbtt_pack_context ctx;
    // Stride 0 means tightly packed rows. The padding of 1 keeps a pixel between glyphs, so
    // filtered sampling does not pick up a neighbour.
    if (!stbtt_PackBegin(&ctx, d.pixels.data(), width, height, 0, 1, nullptr)) return false;
    bool fits = true;
    for (auto& face : d.faces) {
        if (!face.ready) continue;
        // Once one size fails to fit, `fits` also stops this loop for the faces that follow.
        for (std::size_t s = 0; s < kBakedSizes.size() && fits; ++s) {
            face.baked[s].assign(kGlyphsPerBake, stbtt_packedchar{});
            std::array<stbtt_pack_range, kRanges.size()> ranges{};
            int offset = 0;
            for (std::size_t r = 0; r < kRanges.size(); ++r) {
                ranges[r].font_size = kBakedSizes[s];
                ranges[r].first_unicode_codepoint_in_range = kRanges[r].first;
                ranges[r].num_chars = kRanges[r].count;
                // Both ranges write into one table, the second starting at entry 95, which is the
                // offset glyphIndex adds.
                ranges[r].chardata_for_range = face.baked[s].data() + offset;
                offset += kRanges[r].count;
            }
            fits = stbtt_PackFontRanges(&ctx, face.file.data(), 0, ranges.data(),
                                        static_cast<int>(ranges.size())) != 0;
        }
    }
    stbtt_PackEnd(&ctx);
    return fits;
}

}  // namespace

FontAtlas::FontAtlas(std::unique_ptr<Data> data) : data_(std::move(data)) {}
// The moves and the destructor are defaulted here because unique_ptr needs the complete Data type
// to delete it.
FontAtlas::FontAtlas(FontAtlas&&) noexcept = default;
FontAtlas& FontAtlas::operator=(FontAtlas&&) noexcept = default;
FontAtlas::~FontAtlas() = default;

FontAtlas FontAtlas::load(const std::string& regularPath, const std::string& boldPath) {
    auto d = std::make_unique<Data>();
    const std::array<const std::string*, 2> paths = {&regularPath, &boldPath};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        Data::Face& face = d->faces[i];
        // A failed face is skipped with `ready` still false, so the other one can still load.
        if (!readFile(*paths[i], face.file)) {
            log::error("font: cannot read " + *paths[i] + "; its text will not be drawn");
            continue;
        }
        // Index 0 picks the first font of a collection; a negative result means the bytes hold no
        // such font.
        const int offset = stbtt_GetFontOffsetForIndex(face.file.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face.info, face.file.data(), offset)) {
            log::error("font: " + *paths[i] +
                       " is not a TrueType font; its text will not be drawn");
            continue;
        }
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &gap);
        face.ascent = static_cast<float>(ascent);
        face.descent = static_cast<float>(descent);
        face.lineGap = static_cast<float>(gap);
        face.ready = true;
    }
    bool packed = false;
    // Grows the height only when something did not fit, and pack redoes all the glyphs each time.
    // If neither face is ready there is nothing to place, and the first size is kept as a blank
    // atlas.
    for (int height : {1024, 2048, 4096}) {
        if ((packed = pack(*d, 2048, height))) break;
    }
    if (!packed) {
        log::error("font: glyphs do not fit a 2048x4096 atlas; text will not be drawn");
        // A failed pack leaves some tables unfilled, so both faces are switched off rather than
        // drawn from in part.
        for (auto& face : d->faces)
            face.ready = false;
    }
    return FontAtlas(std::move(d));
}

bool FontAtlas::hasFace(FontFace face) const {
    return data_->face(face).ready;
}
int FontAtlas::atlasWidth() const {
    return data_->width;
}
int FontAtlas::atlasHeight() const {
    return data_->height;
}
const std::vector<unsigned char>& FontAtlas::coverage() const {
    return data_->pixels;
}

namespace {

// The bake text of `size` is scaled from: the smallest one at least as large, else the largest.
std::size_t bakeFor(float size) {
    // Size 20 uses the 32 bake scaled by 0.625; size 100 exceeds them all and enlarges the 64 bake
    // by 1.5625.
    for (std::size_t s = 0; s < kBakedSizes.size(); ++s) {
        if (kBakedSizes[s] >= size) return s;
    }
    return kBakedSizes.size() - 1;
}

// Walks laid-out text line by line, calling `glyph(packedchar, penX, lineIndex)` per glyph and
// `lineEnd(width, lineIndex)` after each line.
template <class Glyph, class LineEnd>
void walk(const FontAtlas::Data::Face& face, const std::vector<char32_t>& text, float size,
          Glyph&& glyph, LineEnd&& lineEnd) {
    const std::size_t bake = bakeFor(size);
    const float toSize = size / kBakedSizes[bake];
    // Kerning is in font units and needs the scale of the requested size, whereas advances come in
    // pixels of the bake and use toSize.
    const float kernScale = stbtt_ScaleForPixelHeight(&face.info, size);
    float pen = 0.0f;
    int line = 0;
    char32_t previous = 0;
    for (char32_t c : text) {
        if (c == U'\n') {
            // An empty line is reported too, with width 0, so line indices stay in step with the
            // line breaks.
            lineEnd(pen, line++);
            pen = 0.0f;
            // Zero means no preceding character, so no kerning is applied across a line break.
            previous = 0;
            continue;
        }
        // Replaced before kerning and lookup, so both get an index inside the table. Tabs and
        // U+FFFD also come out as the fallback.
        if (!inRanges(c)) c = kFallback;
        if (previous) {
            pen += kernScale * static_cast<float>(face.kern(previous, c));
        }
        const stbtt_packedchar& pc = face.baked[bake][glyphIndex(c)];
        glyph(pc, pen, line, toSize);
        pen += pc.xadvance * toSize;
        previous = c;
    }
    // The last line has no break to end it, so text without any line break still reports one line.
    lineEnd(pen, line);
}

// The metrics of decoded text on a ready face, and the width of each of its lines.
TextMetrics metricsOf(const FontAtlas::Data::Face& face, const std::vector<char32_t>& chars,
                      float size, std::vector<float>& lineWidths) {
    TextMetrics m;
    const float scale = stbtt_ScaleForPixelHeight(&face.info, size);
    m.ascent = face.ascent * scale;
    m.lineAdvance = (face.ascent - face.descent + face.lineGap) * scale;
    walk(
        face, chars, size, [](const stbtt_packedchar&, float, int, float) {},
        [&](float width, int line) {
            // Appends, so the caller passes an empty vector; entry n is then the width of line n.
            lineWidths.push_back(width);
            m.width = std::max(m.width, width);
            m.lines = line + 1;
        });
    // The font's descent is negative below the baseline, so subtracting it adds depth. Three lines
    // take two advances plus one ascender-to-descender height, with no gap after the last.
    m.height =
        static_cast<float>(m.lines - 1) * m.lineAdvance + (face.ascent - face.descent) * scale;
    return m;
}

}  // namespace

TextMetrics FontAtlas::measure(std::string_view utf8, float size, FontFace faceId) const {
    const Data::Face& face = data_->face(faceId);
    // Written as a negated comparison so that a NaN size is rejected along with zero and negative
    // ones.
    if (!face.ready || !(size > 0.0f) || utf8.empty()) return {};
    std::vector<float> lineWidths;
    return metricsOf(face, decodeUtf8(utf8), size, lineWidths);
}

std::vector<GlyphQuad> FontAtlas::layout(const OverlayText& text) const {
    std::vector<GlyphQuad> quads;
    const Data::Face& face = data_->face(text.face);
    if (!face.ready || !(text.size > 0.0f) || text.text.empty()) return quads;

    const std::vector<char32_t> chars = decodeUtf8(text.text);
    float size = text.size;
    std::vector<float> lineWidths;
    TextMetrics m = metricsOf(face, chars, size, lineWidths);
    // Widths grow with the size all but linearly (a smaller size may come from another bake), so
    // a second look makes sure.
    const bool fitting = text.shrinkToFit && text.box.width > 0.0f && text.box.height > 0.0f;
    // Captures by reference, so each call tests the metrics of the latest size.
    const auto overflows = [&] { return m.width > text.box.width || m.height > text.box.height; };
    for (int look = 0; fitting && look < 2 && overflows(); ++look) {
        // The tighter direction decides: text 200 wide in a box 100 wide, with height to spare, is
        // scaled by 0.5 * 0.999 to land just inside.
        size *= std::min(text.box.width / m.width, text.box.height / m.height) * 0.999f;
        lineWidths.clear();
        m = metricsOf(face, chars, size, lineWidths);
    }

    float top = text.box.y;
    // Text taller than its box gives a negative offset here and spills equally above and below.
    if (text.vAlign == VAlign::Middle) top += (text.box.height - m.height) * 0.5f;
    if (text.vAlign == VAlign::Bottom) top += text.box.height - m.height;

    const float invW = 1.0f / static_cast<float>(data_->width);
    const float invH = 1.0f / static_cast<float>(data_->height);
    walk(
        face, chars, size,
        [&](const stbtt_packedchar& pc, float pen, int line, float toSize) {
            // Only the quad is skipped; walk still advances the pen, so a space keeps its width.
            if (pc.x1 <= pc.x0 || pc.y1 <= pc.y0) return;  // blank glyph
            float left = text.box.x;
            const float spare = text.box.width - lineWidths[line];
            if (text.hAlign == HAlign::Center) left += spare * 0.5f;
            if (text.hAlign == HAlign::Right) left += spare;
            const float baseline =
                std::round(top + m.ascent + static_cast<float>(line) * m.lineAdvance);
            // The line's left edge and its baseline snap to whole pixels, but the pen keeps its
            // fraction so that rounding does not alter the spacing between letters.
            const float x = std::round(left) + pen;
            GlyphQuad q;
            // The offsets are in bake pixels from the pen and baseline with y pointing down, so
            // yoff is negative for ink above the baseline.
            q.rect = {x + pc.xoff * toSize, baseline + pc.yoff * toSize,
                      (pc.xoff2 - pc.xoff) * toSize, (pc.yoff2 - pc.yoff) * toSize};
            q.uv = {{pc.x0 * invW, pc.y0 * invH}, {pc.x1 * invW, pc.y1 * invH}};
            quads.push_back(q);
        },
        [](float, int) {});
    return quads;
}

std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    // Each byte yields at most one code point, so this is enough room for the whole text.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80             ? 0
                          : (lead & 0xE0) == 0xC0 ? 1
                          : (lead & 0xF0) == 0xE0 ? 2
                          : (lead & 0xF8) == 0xF0 ? 3
                                                  : -1;
        // Strips the length marker from the lead byte. For C3 A9 the mask is 0x1F, leaving 3, and
        // the next byte makes it (3 << 6) | 0x29 = 0xE9.
        char32_t c = extra <= 0 ? lead : lead & (0x3F >> extra);
        // Makes sure the last continuation byte lies within the text before the loop reads any of
        // them.
        bool ok = extra >= 0 && i + extra < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Moves on by a single byte, so a valid character right after a broken lead byte is
            // still decoded; each stray continuation byte gives its own U+FFFD.
            ++i;
            continue;
        }
        out.push_back(c);
        i += 1 + static_cast<std::size_t>(extra);
    }
    return out;
}

}  // namespace tb
