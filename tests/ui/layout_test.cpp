/*
 * Checks the way from a window's size to where elements lie, and back from a window point to an
 * element's own coordinates. The scale factor is tested first by itself, and the later tests use
 * the same scale numbers to place their probes. Canvas units grow upwards from the bottom left
 * while window pixels grow downwards from the top left, so many expected values flip y. Placements
 * are given as lower anchor, upper anchor, pivot, position and size, and the size is added to the
 * span between the anchors.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/ui/ui_fixture.hpp"

namespace tb {
namespace {

using testing::RectPlacement;
using testing::UiFixture;

// The scale is (width / 1920)^(1 - match) * (height / 1080)^match. For 1080x2400 at 0.5 the ratios
// are 0.5625 and 2.2222, whose product is 1.25 and its root 1.118; a plain average would give
// 1.39. Turning the window on its side to 2400x1080 gives the same scale.
TEST(CanvasScale, BlendsWidthAndHeightRatiosInLogSpace) {
    struct Case {
        PixelSize window;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{1920, 1080}, 0.5f, 1.0f},      {{1280, 720}, 0.5f, 0.666667f},
        {{3840, 2160}, 0.5f, 2.0f},      {{2400, 1080}, 0.5f, 1.118034f},
        {{1080, 2400}, 0.5f, 1.118034f}, {{2400, 1080}, 0.0f, 1.25f},
        {{2400, 1080}, 1.0f, 1.0f},      {{1080, 2400}, 0.0f, 0.5625f},
        {{1080, 2400}, 1.0f, 2.222222f}, {{1080, 2400}, 7.0f, 2.222222f},  // clamped to 1
        {{0, 0}, 0.5f, 1.0f / 1440.0f},  // a minimised window counts as one pixel, not a crash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height) +
                     " match " + std::to_string(c.match));
        // A tolerance is needed because the expected scales are rounded to six decimals.
        EXPECT_NEAR(canvasScaleFactor({1920, 1080}, c.match, c.window), c.scale, 1e-5f);
    }
}

// Corner, centre and stretched elements over a full-screen background, probed at points whose
// places were worked out by hand from each window's scale factor.
TEST(HitTest, AnchoredElementsStayPutAcrossWindowSizes) {
    struct Window {
        PixelSize size;
        float s;  // scale factor
    };
    // The last two windows share a scale but not a shape, so an element that depends on the scale
    // alone and ignores the window's edges fails in one of them.
    const Window windows[] = {{{1920, 1080}, 1.0f},
                              {{1280, 720}, 2.0f / 3.0f},
                              {{2400, 1080}, 1.118034f},
                              {{1080, 2400}, 1.118034f}};
    // The place is a function because it depends on the window: distances in canvas units are
    // multiplied by the scale, while the far edges and the centre come from the window size in
    // pixels.
    struct Probe {
        const char* where;
        std::function<Vec2(float w, float h, float s)> at;
        const char* hits;
    };
    // Probes lie just inside or just outside an edge. TopLeft ends 20 + 200 = 220 units from the
    // left, so 120 hits it and 240 falls through to the background.
    const Probe probes[] = {
        {"top-left corner", [](float, float, float s) { return Vec2(120 * s, 70 * s); }, "TopLeft"},
        {"right of top-left", [](float, float, float s) { return Vec2(240 * s, 70 * s); },
         "Background"},
        {"top-right corner", [](float w, float, float s) { return Vec2(w - 120 * s, 70 * s); },
         "TopRight"},
        {"bottom-left corner", [](float, float h, float s) { return Vec2(120 * s, h - 70 * s); },
         "BottomLeft"},
        {"above bottom-left", [](float, float h, float s) { return Vec2(120 * s, h - 130 * s); },
         "Background"},
        {"bottom-right corner",
         [](float w, float h, float s) { return Vec2(w - 30 * s, h - 30 * s); }, "BottomRight"},
        {"centre", [](float w, float h, float) { return Vec2(w / 2, h / 2); }, "Centre"},
        {"centre's right edge",
         [](float w, float h, float s) { return Vec2(w / 2 + 140 * s, h / 2 - 140 * s); },
         "Centre"},
        {"right of centre", [](float w, float h, float s) { return Vec2(w / 2 + 160 * s, h / 2); },
         "Background"},
        {"stretched bar, middle", [](float w, float, float s) { return Vec2(w / 2, 30 * s); },
         "TopBar"},
        {"stretched bar, left end", [](float, float, float s) { return Vec2(310 * s, 30 * s); },
         "TopBar"},
        {"stretched bar, right end",
         [](float w, float, float s) { return Vec2(w - 310 * s, 30 * s); }, "TopBar"},
        {"left of stretched bar", [](float, float, float s) { return Vec2(290 * s, 30 * s); },
         "Background"},
        {"below stretched bar", [](float w, float, float s) { return Vec2(w / 2, 70 * s); },
         "Background"},
    };

    for (const Window& window : windows) {
        UiFixture f(window.size);
        // Added first so that it lies under the rest, and a probe that misses an element reports
        // Background instead of nothing.
        f.element("Background", testing::stretchAll());
        // An anchor y of 1 is the canvas's top edge and y grows upwards, so -20 moves the element
        // 20 units down into view.
        f.element("TopLeft", {{0, 1}, {0, 1}, {0, 1}, {20, -20}, {200, 100}});
        f.element("TopRight", {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100}});
        f.element("BottomLeft", {{0, 0}, {0, 0}, {0, 0}, {20, 20}, {200, 100}});
        f.element("BottomRight", {{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {200, 100}});
        f.element("Centre", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}});
        // The anchors span the full width and the size takes 600 off it, which leaves 300 units
        // free at each end. That is why 290 misses and 310 hits, whatever the window's width.
        f.element("TopBar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-600, 60}});
        const float w = static_cast<float>(window.size.width);
        const float h = static_cast<float>(window.size.height);
        for (const Probe& p : probes) {
            SCOPED_TRACE(std::to_string(window.size.width) + "x" +
                         std::to_string(window.size.height) + ", " + p.where);
            EXPECT_EQ(f.hitName(p.at(w, h, window.s)), p.hits);
        }
        // The background stretches over the whole canvas but not beyond it, so a point left of and
        // above the window finds nothing.
        EXPECT_EQ(f.hitName({-5, -5}), "(none)") << "outside the window";
    }
}

TEST(HitTest, ChildrenLayOutInsideTheirParentsRect) {
    UiFixture f({1280, 720});
    // A panel in the bottom-right quarter; its child stretches over the panel's left half.
    SceneObject& panel = f.element("Panel", {{0.5f, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // With zero position and size the anchors alone decide the rect. The panel covers x 640 to
    // 1280 and y 360 to 720 in pixels, and half of that, x 640 to 960, is the child's.
    f.element("LeftHalf", {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &panel);
    // The first two points tell the child from the bare panel. The other two lie left of and above
    // the panel, and would hit the child if its anchors were taken from the window.
    EXPECT_EQ(f.hitName({700, 500}), "LeftHalf");
    EXPECT_EQ(f.hitName({1200, 500}), "Panel");
    EXPECT_EQ(f.hitName({600, 500}), "(none)");
    EXPECT_EQ(f.hitName({700, 300}), "(none)");
}

// A stick needs the same reading for the same thumb movement in each window, so pixel offsets are
// multiplied by the scale here and must come back as plain canvas units.
TEST(ScreenToLocal, JoystickAreaGivesOffsetsFromItsPivotInCanvasUnits) {
    struct Case {
        PixelSize window;
        float s;
    };
    const Case windows[] = {{{1920, 1080}, 1.0f},
                            {{1280, 720}, 2.0f / 3.0f},
                            {{2400, 1080}, 1.118034f},
                            {{1080, 2400}, 1.118034f}};
    for (const Case& c : windows) {
        SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
        UiFixture f(c.window);
        // Centre 300 units right of and above the bottom-left corner.
        SceneObject& pad =
            f.element("JoystickBG", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 300}, {400, 400}});
        const UiRect& rect = *pad.getComponent<UiRect>();
        const float h = static_cast<float>(c.window.height);
        // The pad's position counts from the bottom and screen y from the top, hence h minus the
        // offset. At 1280x720 this is (200, 520).
        const Vec2 centre(300 * c.s, h - 300 * c.s);

        // ASSERT macros can't be used in a lambda that returns a value, so a missing result is
        // recorded as a failure and replaced by -999, which also fails the checks that follow.
        const auto local = [&](Vec2 screen) {
            const std::optional<Vec2> p = rect.screenToLocal(screen, c.window);
            EXPECT_TRUE(p.has_value());
            return p.value_or(Vec2(-999.0f));
        };
        const Vec2 atCentre = local(centre);
        EXPECT_NEAR(atCentre.x, 0.0f, 1e-3f);
        EXPECT_NEAR(atCentre.y, 0.0f, 1e-3f);
        // Screen y grows downwards, local y upwards.
        const Vec2 upRight = local(centre + Vec2(100 * c.s, -50 * c.s));
        EXPECT_NEAR(upRight.x, 100.0f, 1e-2f);
        EXPECT_NEAR(upRight.y, 50.0f, 1e-2f);
        // Far outside the area still converts: a drag past the rim is measured, not lost.
        const Vec2 far = local(centre + Vec2(-500 * c.s, 400 * c.s));
        // The pad reaches only 200 units from its centre, so a result limited to the rect would
        // give -200 here.
        EXPECT_NEAR(far.x, -500.0f, 1e-2f);
        EXPECT_NEAR(far.y, -400.0f, 1e-2f);
    }
}

// A parent's scale has to be undone on the way down to the child, and that is impossible once an
// axis is zero. The result is then empty, as it is for a rect under no canvas.
TEST(ScreenToLocal, FollowsScaleOnTheWayAndFailsWhereThereIsNoInside) {
    UiFixture f;
    SceneObject& panel = f.element("Panel", testing::stretchAll());
    SceneObject& pad =
        f.element("Pad", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}}, &panel);
    UiRect& panelRect = *panel.getComponent<UiRect>();
    const UiRect& padRect = *pad.getComponent<UiRect>();

    panelRect.scale = {0.5f, 0.5f};  // half size about the screen's centre
    // The point is 50 pixels right of the centre and 25 above it. At half scale that is 100 and 50
    // of the pad's own units.
    std::optional<Vec2> p = padRect.screenToLocal({960 + 50, 540 - 25}, {1920, 1080});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 100.0f, 1e-3f);
    EXPECT_NEAR(p->y, 50.0f, 1e-3f);

    // One flat axis is enough to fail, even though x and y could be handled apart and the point is
    // at the panel's centre.
    panelRect.scale = {0.0f, 1.0f};
    EXPECT_FALSE(padRect.screenToLocal({960, 540}, {1920, 1080}));

    SceneObject& loose = f.scene.createObject("NotOnACanvas");
    EXPECT_FALSE(loose.addComponent<UiRect>().screenToLocal({10, 10}, {1920, 1080}));
}

}  // namespace
}  // namespace tb
