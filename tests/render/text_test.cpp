// Measuring and laying out text with the bundled font.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/render/font_atlas.hpp"

namespace tb {
namespace {

// The atlas sits in a static pointer, loaded before a suite's first test and freed after its last,
// so the tests of a suite share one. They get it as const and can't disturb each other through it.
// Suites derived from this class run the same set-up again for themselves.
class Text : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fonts_ = std::make_unique<FontAtlas>(FontAtlas::load()); }
    static void TearDownTestSuite() { fonts_.reset(); }
    static std::unique_ptr<FontAtlas> fonts_;
    const FontAtlas& fonts() { return *fonts_; }
};
std::unique_ptr<FontAtlas> Text::fonts_;

TEST_F(Text, MeasuresGrowWithTextAndSize) {
    ASSERT_TRUE(fonts().hasFace(FontFace::Regular));
    ASSERT_TRUE(fonts().hasFace(FontFace::Bold));
    const TextMetrics one = fonts().measure("M", 32, FontFace::Regular);
    const TextMetrics two = fonts().measure("MM", 32, FontFace::Regular);
    EXPECT_GT(one.width, 10.0f);
    // Twice one advance, give or take a pixel for rounding or kerning.
    EXPECT_NEAR(two.width, one.width * 2, 1.0f);
    EXPECT_EQ(one.lines, 1);
    // Sizes between the baked ones scale the metrics.
    EXPECT_NEAR(fonts().measure("Garage", 48, FontFace::Regular).width,
                fonts().measure("Garage", 24, FontFace::Regular).width * 2, 2.0f);
    EXPECT_GT(fonts().measure("Garage", 24, FontFace::Bold).width,
              fonts().measure("Garage", 24, FontFace::Regular).width);
    EXPECT_EQ(fonts().measure("", 24, FontFace::Regular).width, 0.0f);
}

TEST_F(Text, NewLinesStackLines) {
    const TextMetrics single = fonts().measure("MAX", 20, FontFace::Regular);
    const TextMetrics doubled = fonts().measure("MAX\nMAX", 20, FontFace::Regular);
    EXPECT_EQ(doubled.lines, 2);
    // The width is that of the widest line, not the sum: both lines read MAX, so it must not
    // change. The height grows by one lineAdvance, which need not equal the height of a single
    // line.
    EXPECT_FLOAT_EQ(doubled.width, single.width);
    EXPECT_NEAR(doubled.height - single.height, single.lineAdvance, 1e-3f);
}

struct AlignCase {
    HAlign h;
    VAlign v;
    float expectLeft;  // fraction of the spare width on the left
    float expectTop;   // fraction of the spare height above
};

class TextAlignment : public Text, public ::testing::WithParamInterface<AlignCase> {};

// Works out where the text should start from the room measure() leaves over in the box. If the
// text measured 60 wide in the 300 wide box, 240 would be spare, and centring would put the first
// glyph at 100 + 120 = 220. The 3 pixels of slack cover the gap between a glyph's quad and its
// advance.
TEST_P(TextAlignment, PlacesGlyphsInTheBox) {
    OverlayText t;
    t.text = "HUD";
    t.size = 32;
    t.box = {100, 50, 300, 200};
    t.hAlign = GetParam().h;
    t.vAlign = GetParam().v;
    const std::vector<GlyphQuad> quads = fonts().layout(t);
    ASSERT_EQ(quads.size(), 3u);
    const TextMetrics m = fonts().measure(t.text, t.size, t.face);
    float left = quads.front().rect.x, top = quads.front().rect.y;
    for (const GlyphQuad& q : quads)
        top = std::min(top, q.rect.y);
    // A quad starts at the ink of the letter, not at the top of the line. H stands on the
    // baseline, so its bottom edge less the top gives the height of the capitals, and the ascent
    // less that is the gap above them. With an ascent of 30 and capitals 23 tall, 7 pixels are
    // taken off before the vertical check.
    const float capTop = m.ascent - (quads.front().rect.y + quads.front().rect.height -
                                     top);  // space above capitals
    const float spareW = t.box.width - m.width, spareH = t.box.height - m.height;
    EXPECT_NEAR(left - t.box.x, spareW * GetParam().expectLeft, 3.0f);
    EXPECT_NEAR(top - t.box.y - capTop, spareH * GetParam().expectTop, 3.0f);
    for (const GlyphQuad& q : quads) {
        EXPECT_GT(q.uv.max.x, q.uv.min.x);
        EXPECT_GT(q.uv.max.y, q.uv.min.y);
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, TextAlignment,
                         ::testing::Values(AlignCase{HAlign::Left, VAlign::Top, 0.0f, 0.0f},
                                           AlignCase{HAlign::Center, VAlign::Middle, 0.5f, 0.5f},
                                           AlignCase{HAlign::Right, VAlign::Bottom, 1.0f, 1.0f}));

// The glyphs' extent, in window pixels.
PixelRect extentOf(const std::vector<GlyphQuad>& quads) {
    // Starts inside out so that the first quad replaces all four edges. With no quads the size
    // comes out negative, so callers need text that draws at least one glyph.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const GlyphQuad& q : quads) {
        left = std::min(left, q.rect.x);
        top = std::min(top, q.rect.y);
        right = std::max(right, q.rect.right());
        bottom = std::max(bottom, q.rect.bottom());
    }
    return {left, top, right - left, bottom - top};
}

struct FitCase {
    const char* what;
    std::string text;
    PixelRect box;
    // The test framework finds this by its name and prints the case's description instead of its
    // raw bytes.
    friend void PrintTo(const FitCase& c, std::ostream* os) { *os << c.what; }
};

class TextFit : public Text, public ::testing::WithParamInterface<FitCase> {};

// Lays the same text out twice, first at its full size to learn how far it overflows, then with
// shrinking on.
TEST_P(TextFit, ShrinksIntoItsBoxOnlyWhenAskedAndOnlyWhenItOverflows) {
    OverlayText t;
    t.text = GetParam().text;
    t.size = 64;
    t.box = GetParam().box;
    t.hAlign = HAlign::Center;
    t.vAlign = VAlign::Middle;
    const PixelRect overflowing = extentOf(fonts().layout(t));
    t.shrinkToFit = true;
    const PixelRect fitted = extentOf(fonts().layout(t));
    // Without an overflow the checks below would pass even if shrinkToFit did nothing.
    ASSERT_TRUE(overflowing.width > t.box.width || overflowing.height > t.box.height)
        << GetParam().what << ": the case must overflow at its size";
    EXPECT_GE(fitted.x, t.box.x - 1.0f) << GetParam().what;
    EXPECT_LE(fitted.right(), t.box.right() + 1.0f) << GetParam().what;
    EXPECT_GE(fitted.y, t.box.y - 1.0f) << GetParam().what;
    EXPECT_LE(fitted.bottom(), t.box.bottom() + 1.0f) << GetParam().what;
    // Guards against shrinking too far, which the four edge checks would let through. Text 600 by
    // 50 in a 300 by 200 box must stay wider than 0.8 * 300 * 1 = 240; text 450 by 120 in a 900 by
    // 90 box, wider than 0.8 * 450 * 0.75 = 270.
    EXPECT_GT(fitted.width, 0.8f * std::min(overflowing.width, t.box.width) *
                                std::min(1.0f, t.box.height / overflowing.height))
        << GetParam().what << ": no smaller than it has to be";
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TextFit,
    ::testing::Values(
        FitCase{"a title wider than an upright phone", "TOWER BREAKER", {20, 100, 300, 200}},
        FitCase{"two lines in a low box", "Drive\nAim and fire", {0, 0, 900, 90}},
        FitCase{"a box narrower than one letter", "W", {50, 50, 12, 200}}));

TEST_F(Text, TextThatFitsKeepsItsSizeWhenAskedToShrink) {
    OverlayText t;
    t.text = "PLAY";
    t.size = 40;
    t.box = {0, 0, 400, 100};
    const std::vector<GlyphQuad> plain = fonts().layout(t);
    t.shrinkToFit = true;
    const std::vector<GlyphQuad> asked = fonts().layout(t);
    // Both layouts must have the same count before the loop indexes them together. The rectangles
    // are then compared exactly, so even a scale very close to one would fail.
    ASSERT_EQ(asked.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(asked[i].rect, plain[i].rect);
}

TEST_F(Text, UnknownLettersFallBackAndSpacesDrawNothing) {
    OverlayText t;
    t.text = "a b\xe2\x98\x83";  // a snowman is not in the baked ranges
    t.size = 20;
    EXPECT_EQ(fonts().layout(t).size(), 3u) << "a, b and the fallback mark";
    t.text = "Ağır Şişe İ";
    // Four letters, four and one; the two spaces add no quads, and letters of two bytes count
    // once.
    EXPECT_EQ(fonts().layout(t).size(), 9u) << "Turkish letters are baked";
}

// Faces load independently: a bad path for the regular face leaves the bold one usable. The test
// loads its own atlas, with the log capture already in place so that it sees the message.
TEST(FontFiles, AMissingFontIsLoggedAndDrawsNothing) {
    LogCapture log;
    const FontAtlas fonts = FontAtlas::load("/nonexistent/font.ttf", FontAtlas::kBoldPath);
    EXPECT_TRUE(log.contains("font: cannot read /nonexistent/font.ttf"));
    EXPECT_FALSE(fonts.hasFace(FontFace::Regular));
    EXPECT_EQ(fonts.measure("Play", 30, FontFace::Regular).width, 0.0f);
    EXPECT_GT(fonts.measure("Play", 30, FontFace::Bold).width, 0.0f);
}

struct Utf8Case {
    const char* name;
    std::string text;
    std::u32string expected;
};

class Utf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, DecodesOrReplacesBrokenBytes) {
    const std::vector<char32_t> decoded = decodeUtf8(GetParam().text);
    EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), GetParam().expected);
}

// Broken input costs one replacement mark per bad byte, and decoding goes on at the next byte.
// "a\xe2\x82" therefore ends in two marks, while in "\xc4z" the z survives because it was never
// part of the sequence. The names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Texts, Utf8,
                         ::testing::Values(Utf8Case{"Ascii", "Tank", U"Tank"},
                                           Utf8Case{"TwoBytes", "\xc4\x9f", U"\u011f"},
                                           Utf8Case{"ThreeBytes", "\xe2\x82\xac", U"\u20ac"},
                                           Utf8Case{"FourBytes", "\xf0\x9f\x92\xa3", U"\U0001f4a3"},
                                           Utf8Case{"LoneContinuation", "a\x80z", U"a\ufffdz"},
                                           Utf8Case{"CutShort", "a\xe2\x82", U"a\ufffd\ufffd"},
                                           Utf8Case{"BadContinuation", "\xc4z", U"\ufffdz"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tb
