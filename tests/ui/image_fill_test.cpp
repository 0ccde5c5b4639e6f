/*
 * Checks how a fill amount is read and how fillPieces cuts an image's rect and its sprite
 * coordinates to show that share. Amounts are first tested on a real UiImage, then the cutting is
 * tested alone on plain rects, so no scene or window scale enters into the numbers. Straight fills
 * are compared exactly, while radial fills, made of several pieces, are checked by their bounds,
 * their sprite mapping and their total area.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/image_fill.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace tb {
namespace {

// The limit has to hold when the amount is read, not just when it is set, because a write straight
// to the field skips the setter. NaN needs its own rule, since a plain clamp compares false both
// ways and would hand it back.
TEST(FillAmount, AlwaysReadsWithinZeroToOne) {
    struct Case {
        float stored;
        float reads;
    };
    const Case cases[] = {{-0.5f, 0.0f},
                          {0.0f, 0.0f},
                          {0.3f, 0.3f},
                          {1.0f, 1.0f},
                          {1.7f, 1.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                          {std::numeric_limits<float>::infinity(), 1.0f}};
    testing::UiFixture f;
    UiImage& image = *f.element("Fill", testing::stretchAll()).getComponent<UiImage>();
    // The field is looked up by its name to get at the raw float behind the setter, so renaming it
    // breaks this test as well.
    const FieldInfo* field = image.componentClass()->field("fillAmount");
    ASSERT_NE(field, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        image.setFillAmount(c.stored);
        EXPECT_EQ(image.fillAmount(), c.reads);
        // A value written by the loader, unchecked, reads the same.
        *static_cast<float*>(field->address(image)) = c.stored;
        EXPECT_EQ(image.fillAmount(), c.reads);
    }
}

// Neither square nor at the origin, so swapped axes or a forgotten offset give wrong numbers. It
// spans x 100 to 300 and y 50 to 150.
const PixelRect kBox{100, 50, 200, 100};

// Overlapping pieces are counted twice and gaps not at all, so a wrong sum shows either fault in a
// sweep.
float area(const std::vector<FillPiece>& pieces) {
    float a = 0;
    for (const FillPiece& p : pieces)
        a += p.rect.width * p.rect.height;
    return a;
}

TEST(FillPieces, StraightFillsCutOnePieceWithTheMatchingPartOfTheSprite) {
    const UvRect full;
    // A quarter of the 200 pixel width is 50, kept at the left, and the sprite is cut at u = 0.25
    // so that it is cropped rather than squeezed.
    const auto h = fillPieces(kBox, full, FillMethod::Horizontal, 0.25f);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].rect, (PixelRect{100, 50, 50, 100}));
    EXPECT_FLOAT_EQ(h[0].uv.min.x, 0.0f);
    EXPECT_FLOAT_EQ(h[0].uv.max.x, 0.25f);
    EXPECT_FLOAT_EQ(h[0].uv.max.y, 1.0f);

    // A quarter of the height is 25, so the piece starts at 150 - 25 = 125. Sprite v grows
    // downwards like the rect's y, hence the range 0.75 to 1.
    const auto v = fillPieces(kBox, full, FillMethod::Vertical, 0.25f);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].rect, (PixelRect{100, 125, 200, 25})) << "grows from the bottom";
    EXPECT_FLOAT_EQ(v[0].uv.min.y, 0.75f);
    EXPECT_FLOAT_EQ(v[0].uv.max.y, 1.0f);

    // The ends are exact for each method: a full image is a single untouched piece, even when
    // radial, and an empty one gives no pieces rather than one of zero size.
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
        const auto whole = fillPieces(kBox, full, m, 1.0f);
        ASSERT_EQ(whole.size(), 1u);
        EXPECT_EQ(whole[0].rect, kBox);
        EXPECT_TRUE(fillPieces(kBox, full, m, 0.0f).empty());
    }
    EXPECT_EQ(fillPieces(kBox, full, FillMethod::None, 0.0f).size(), 1u) << "no fill: all shown";
}

TEST(FillPieces, RadialFillSweepsClockwiseFromTwelveOClock) {
    struct Case {
        float amount;
        PixelRect within;  // where every piece must lie
    };
    // The box's centre is (200, 100), so the first quarter turn stays within x 200 to 300 and y 50
    // to 100. An amount of 0.1 is 36 degrees and must stay in that same quarter.
    const Case cases[] = {
        {0.25f, {200, 50, 100, 50}},   // top-right quarter
        {0.5f, {200, 50, 100, 100}},   // right half
        {0.75f, {100, 50, 200, 100}},  // all but the top-left quarter, checked by area
        {0.1f, {200, 50, 100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        const auto pieces = fillPieces(kBox, UvRect{}, FillMethod::Radial360, c.amount);
        ASSERT_FALSE(pieces.empty());
        for (const FillPiece& p : pieces) {
            EXPECT_GE(p.rect.x, c.within.x - 1e-3f);
            EXPECT_LE(p.rect.right(), c.within.right() + 1e-3f);
            EXPECT_GE(p.rect.y, c.within.y - 1e-3f);
            EXPECT_LE(p.rect.bottom(), c.within.bottom() + 1e-3f);
            // Each piece shows its own part of the sprite.
            EXPECT_NEAR(p.uv.min.x, (p.rect.x - kBox.x) / kBox.width, 1e-4f);
            EXPECT_NEAR(p.uv.max.y, (p.rect.bottom() - kBox.y) / kBox.height, 1e-4f);
        }
    }
    // On a square the swept share of the area is the fill amount (within the banding).
    const PixelRect square{0, 0, 120, 120};
    for (float amount : {0.125f, 0.3f, 0.5f, 0.8f, 0.99f}) {
        SCOPED_TRACE(amount);
        const float a = area(fillPieces(square, UvRect{}, FillMethod::Radial360, amount));
        const float expected = [&] {
            // The swept area of a square from twelve o'clock, worked out per octant.
            const float angle = amount * 2.0f * 3.14159265f;
            // Each octant is a triangle of up to 0.5 * 60 * 60 = 1800, and eight make the full
            // 14400. For 0.3 the angle is 108 degrees: two whole octants give 3600, and 18 degrees
            // of the third add 1800 * tan(18°), about 585.
            float sum = 0;
            const float half = 60.0f;
            for (int k = 0; k < 8; ++k) {
                const float start = k * 3.14159265f / 4.0f;
                // Octants the sweep hasn't reached get a span of 0 and add nothing, and those it
                // has passed get their full 45 degrees.
                const float span = std::clamp(angle - start, 0.0f, 3.14159265f / 4.0f);
                // In an octant, the area swept by `span` from its edge-centre side or corner.
                const float t =
                    k % 2 == 0 ? std::tan(span) : 1.0f - std::tan(3.14159265f / 4.0f - span);
                sum += 0.5f * half * half * t;
            }
            return sum;
        }();
        // The pieces only approximate the slanted edge, so 1% of the square, 144 square pixels, is
        // allowed either way.
        EXPECT_NEAR(a, expected, 0.01f * square.width * square.height);
    }
}

}  // namespace
}  // namespace tb
