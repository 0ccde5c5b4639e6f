/*
 * Draws UI sprites in memory and checks chosen pixels, mostly their alpha, against the shape's
 * geometry. Single sprites are probed where the expected value follows from a radius or border
 * width. Directional sprites are compared with their own unrotated image turned by turnedLeft(),
 * so no stored pictures are needed. The Icon suite runs one set of size, coverage and margin
 * checks over a table of makers. A pixel's centre lies at its index plus 0.5, which the distances
 * in these tests rely on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/assets/generated/ui_sprites.hpp"

namespace tb {
namespace {

constexpr Rgba8 kFill{250, 200, 20, 255}, kBorder{10, 20, 30, 255};

// The centre of row 1 is 1.5 from the top edge, inside the 2 pixel border, while row 2 at 2.5 is
// already fill. Pixel (0, 0) has its centre about 10.6 from the corner circle's centre (8, 8),
// well beyond the radius of 8, so it must be clear.
TEST(RoundedRectSprite, FillInsideBorderAtTheEdgeAndRoundedCorners) {
    const Image button = roundedRectSprite({.width = 64,
                                            .height = 32,
                                            .cornerRadius = 8.0f,
                                            .fill = kFill,
                                            .border = kBorder,
                                            .borderWidth = 2.0f});
    ASSERT_EQ(button.width, 64);
    ASSERT_EQ(button.height, 32);
    EXPECT_EQ(button.at(32, 16), kFill);
    EXPECT_EQ(button.at(32, 2), kFill) << "just inside the border";
    EXPECT_EQ(button.at(32, 0), kBorder);
    EXPECT_EQ(button.at(32, 1), kBorder);
    EXPECT_EQ(button.at(0, 16), kBorder);
    EXPECT_EQ(button.at(0, 0).a, 0) << "cut off by the rounded corner";
    EXPECT_EQ(button.at(63, 31).a, 0);
    // Along the corner's diagonal, coverage falls smoothly from opaque to clear.
    int partial = 0;
    for (int i = 0; i < 8; ++i) {
        const int a = button.at(i, i).a, inner = button.at(i + 1, i + 1).a;
        EXPECT_LE(a, inner) << "pixel " << i;
        partial += a > 0 && a < 255;
    }
    // Without blending the alpha would jump from 0 to 255 and still pass the ordering check above.
    // Pixel (2, 2), about 7.8 from (8, 8), is where a partial value is expected.
    EXPECT_GE(partial, 1);
}

TEST(CircleSprite, OpaqueInsideClearOutsideBlendedOnTheRim) {
    const Image dot = circleSprite(64, kFill);
    EXPECT_EQ(dot.at(32, 32), kFill);
    EXPECT_EQ(dot.at(0, 0).a, 0);
    EXPECT_EQ(dot.at(63, 63).a, 0);
    // The rim passes a little inside pixel (9, 9)'s centre: radius 32 from (32, 32).
    const float distance = glm::length(Vec2{9.5f, 9.5f} - Vec2{32.0f});
    // The centre of (9, 9) is 31.82 from the middle, so coverage is 32.5 - 31.82 = 0.68 and the
    // alpha about 173, give or take one for rounding.
    EXPECT_NEAR(dot.at(9, 9).a, 255.0f * std::clamp(32.5f - distance, 0.0f, 1.0f), 1.0f);
    EXPECT_GT(dot.at(9, 9).a, 0);
    EXPECT_LT(dot.at(9, 9).a, 255);
    // Transparent pixels keep the colour, so filtering never darkens the rim.
    EXPECT_EQ(dot.at(0, 0).r, kFill.r);
}

// A band 8 wide in a radius of 32 covers distances 24 to 32. Pixel (3, 32) is 28.5 from the middle
// and solid; (12, 32) is 19.5 away and falls in the hole.
TEST(RingSprite, HollowInTheMiddle) {
    const Image ring = ringSprite(64, 8.0f);
    EXPECT_EQ(ring.at(32, 32).a, 0);
    EXPECT_EQ(ring.at(3, 32).a, 255);
    EXPECT_EQ(ring.at(12, 32).a, 0);
}

// The image turned a quarter counter-clockwise.
Image turnedLeft(const Image& image) {
    // Width and height swap. The source's rightmost column becomes row 0, so something pointing
    // right ends up pointing up.
    Image out(image.height, image.width);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.set(x, y, image.at(image.width - 1 - y, x));
    return out;
}

// Compares alpha alone, with a tolerance of 2 for rounding in rotated edges. The size check must
// come first because the loop indexes both images by the length of the first. A failed ASSERT
// leaves this helper, not the test that called it.
void expectSameAlpha(const Image& a, const Image& b) {
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        ASSERT_NEAR(a.pixels[i].a, b.pixels[i].a, 2) << "pixel " << i;
}

TEST(DirectionalSprites, NinetyDegreesPointsUpAndTurnsCounterClockwise) {
    const Image right = arrowSprite(64, 0.0f);
    // The head is on the right, the shaft's end on the left.
    EXPECT_EQ(right.at(50, 32).a, 255);
    EXPECT_EQ(right.at(50, 8).a, 0);
    EXPECT_EQ(right.at(2, 32).a, 0);
    EXPECT_EQ(right.at(10, 32).a, 255);
    // The list deduces one function pointer type, so the three makers must share a signature.
    // Default arguments are lost through a pointer, hence the explicit colour.
    for (const auto& sprite : {arrowSprite, chevronSprite, triangleSprite}) {
        expectSameAlpha(sprite(64, 90.0f, kSpriteWhite),
                        turnedLeft(sprite(64, 0.0f, kSpriteWhite)));
        expectSameAlpha(sprite(64, 180.0f, kSpriteWhite),
                        turnedLeft(turnedLeft(sprite(64, 0.0f, kSpriteWhite))));
    }
}

// One row of the icon table: the lambda fixes a maker's extra arguments, such as an angle or an
// on/off flag, leaving just the size open.
struct IconCase {
    std::string name;
    std::function<Image(int)> make;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the object's
// raw bytes.
void PrintTo(const IconCase& c, std::ostream* os) {
    *os << c.name;
}

class Icon : public ::testing::TestWithParam<IconCase> {};

TEST_P(Icon, IsSquareAndFitsInsideItsImage) {
    const Image icon = GetParam().make(96);
    ASSERT_EQ(icon.width, 96);
    ASSERT_EQ(icon.height, 96);
    int covered = 0;
    for (const Rgba8& p : icon.pixels)
        covered += p.a > 127;
    // Of 9216 pixels, more than 460 and fewer than 8294 must be at least half opaque.
    EXPECT_GT(covered, 96 * 96 / 20) << "too little drawn";
    EXPECT_LT(covered, 96 * 96 * 9 / 10) << "the icon floods its image";
    for (int i = 0; i < 96; ++i) {
        EXPECT_EQ(icon.at(i, 0).a, 0) << "clipped at the top";
        EXPECT_EQ(icon.at(i, 95).a, 0) << "clipped at the bottom";
        EXPECT_EQ(icon.at(0, i).a, 0) << "clipped on the left";
        EXPECT_EQ(icon.at(95, i).a, 0) << "clipped on the right";
    }
}

INSTANTIATE_TEST_SUITE_P(
    UiSprites, Icon,
    ::testing::Values(IconCase{"arrow", [](int s) { return arrowSprite(s, 30.0f); }},
                      IconCase{"chevron", [](int s) { return chevronSprite(s, 0.0f); }},
                      IconCase{"triangle", [](int s) { return triangleSprite(s, 270.0f); }},
                      IconCase{"plus", [](int s) { return plusSprite(s); }},
                      IconCase{"minus", [](int s) { return minusSprite(s); }},
                      IconCase{"tank", [](int s) { return tankIcon(s); }},
                      IconCase{"jet", [](int s) { return jetIcon(s); }},
                      IconCase{"crosshair", [](int s) { return crosshairIcon(s); }},
                      IconCase{"coin", [](int s) { return coinIcon(s); }},
                      IconCase{"bomb", [](int s) { return bombIcon(s); }},
                      IconCase{"speaker_on", [](int s) { return speakerIcon(s, true); }},
                      IconCase{"speaker_off", [](int s) { return speakerIcon(s, false); }},
                      IconCase{"music_on", [](int s) { return musicIcon(s, true); }},
                      IconCase{"music_off", [](int s) { return musicIcon(s, false); }}),
    [](const auto& info) { return info.param.name; });

TEST(ToggleIcons, OffDiffersFromOn) {
    EXPECT_NE(speakerIcon(64, true).pixels, speakerIcon(64, false).pixels);
    EXPECT_NE(musicIcon(64, true).pixels, musicIcon(64, false).pixels);
}

}  // namespace
}  // namespace tb
