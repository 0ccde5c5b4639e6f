// What keyboards and gamepads need of the UI: where a press would land, and a ring round the
// focused button.
#include <gtest/gtest.h>

#include <variant>

#include "engine/ui/ui_overlay.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace tb {
namespace {

using testing::kTopLeft;
using testing::quadsOf;
using testing::RectPlacement;
using testing::UiFixture;

// Asks about a press without making one, so no pointer is captured between the checks. The icon
// covers the whole button but has no handler, so the answer comes from climbing to its parent, the
// button.
TEST(UiPressTarget, IsTheHandlerAPressThereWouldReach) {
    UiFixture f;
    UiButton& fire = f.button("Fire", kTopLeft);
    f.element("Icon", testing::stretchAll(), &fire.object());
    f.element("Backdrop", {{0, 0}, {0, 0}, {0, 0}, {1000, 100}, {300, 300}});

    EXPECT_EQ(f.ui.pressTargetAt({120, 70}), &fire) << "through the icon on the button";
    EXPECT_EQ(f.ui.pressTargetAt({1100, 900}), nullptr) << "a backdrop no one handles";
    EXPECT_EQ(f.ui.pressTargetAt({900, 500}), nullptr) << "nothing there";

    // Cover is added last and so lies on top. It has no handler on itself or above, and the search
    // doesn't fall through to the button underneath.
    SceneObject& cover = f.element("Cover", testing::stretchAll());
    EXPECT_EQ(f.ui.pressTargetAt({120, 70}), nullptr) << "a panel over the button";
    // The cover has to go first, or it would still be the reason for the null and the hidden
    // button would prove nothing.
    cover.setActive(false);
    fire.object().setActive(false);
    EXPECT_EQ(f.ui.pressTargetAt({120, 70}), nullptr) << "a hidden button";
}

TEST(UiFocusRing, FramesTheFocusedButtonOnTopOfEverything) {
    UiFixture f({1280, 720});
    UiButton& fire = f.button("Fire", kTopLeft);
    f.element("LaterPanel", kTopLeft);
    // The baseline is taken before focus is set, with one quad for the button and one for the
    // panel. Ring quads are then found by counting on from it, which also proves they come after
    // LaterPanel.
    const std::size_t unfocused = quadsOf(buildUiOverlay(f.scene, {1280, 720})).size();

    fire.focusColor = {0, 1, 1, 1};
    fire.setFocused(true);
    const std::vector<OverlayQuad> quads = quadsOf(buildUiOverlay(f.scene, {1280, 720}));
    ASSERT_EQ(quads.size(), unfocused + 4);
    // The button's rect in pixels, at the 2/3 scale of this window, and the ring round it:
    // 6 canvas units wide, 4 away from the rect.
    const float s = 2.0f / 3.0f;
    const PixelRect box{20 * s, 20 * s, 200 * s, 100 * s};
    // The ring's outer edge lies 4 + 6 = 10 units from the rect, about 6.67 pixels here, and its
    // band is 4 pixels thick.
    const float out = 10 * s, width = 6 * s;
    // The order is top, bottom, left, right, and the loop compares by index. The side bars are
    // shortened by one band width at each end, so the corners aren't covered twice, which would
    // show with a translucent colour.
    const PixelRect expected[] = {
        {box.x - out, box.y - out, box.width + 2 * out, width},
        {box.x - out, box.bottom() + out - width, box.width + 2 * out, width},
        {box.x - out, box.y - out + width, width, box.height + 2 * out - 2 * width},
        {box.right() + out - width, box.y - out + width, width, box.height + 2 * out - 2 * width},
    };
    for (int i = 0; i < 4; ++i) {
        const OverlayQuad& side = quads[unfocused + i];
        EXPECT_EQ(side.color, fire.focusColor);
        EXPECT_NEAR(side.rect.x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(side.rect.y, expected[i].y, 1e-3f) << i;
        EXPECT_NEAR(side.rect.width, expected[i].width, 1e-3f) << i;
        EXPECT_NEAR(side.rect.height, expected[i].height, 1e-3f) << i;
    }

    // Hiding the button removes its own image as well as the four ring quads, so only LaterPanel's
    // quad is left, one below the baseline.
    fire.object().setActive(false);
    EXPECT_EQ(quadsOf(buildUiOverlay(f.scene, {1280, 720})).size(), unfocused - 1)
        << "a hidden button has no ring";
}

// Focus is state of one button, not part of what instantiate copies. Otherwise copying a focused
// button would leave two with a ring.
TEST(UiFocusRing, ACopiedButtonStartsWithoutTheFocus) {
    UiFixture f;
    UiButton& fire = f.button("Fire", kTopLeft);
    fire.setFocused(true);
    SceneObject& copy = f.scene.instantiate(fire.object());
    EXPECT_FALSE(copy.getComponent<UiButton>()->focused());
    EXPECT_TRUE(fire.focused());
}

}  // namespace
}  // namespace tb
