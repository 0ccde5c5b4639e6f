// The garage played with a gamepad alone: the d-pad moves a ring from button to button, A
// presses the one in the ring, B closes the store, Start is the back control in play.
#include <gtest/gtest.h>

#include <variant>

#include "engine/ui/ui_overlay.hpp"
#include "game/controls/MenuFocus.hpp"
#include "game/controls/button_reach.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/userdata.hpp"
#include "game/ui/SelectPanelScript.hpp"
#include "tests/game/support/controls_fixtures.hpp"

namespace game::testing {
namespace {

using tb::GamepadButton;

// The quads of the focus ring in the drawn UI: the last ones, in the ring's colour.
std::vector<tb::PixelRect> ringQuads(tb::Scene& scene, const tb::Color& colour) {
    std::vector<tb::PixelRect> out;
    // Only an unbroken run of matching quads at the end survives, so the result also proves the
    // draw order. Items such as a matching quad, a text and four matching quads give four rects,
    // while one text drawn after the ring gives none.
    for (const tb::OverlayItem& item : tb::buildUiOverlay(scene, {1920, 1080})) {
        // get_if yields null for an item that is not a quad, so such an item also ends the run and
        // clears the list.
        const auto* q = std::get_if<tb::OverlayQuad>(&item);
        if (q && q->color == colour) {
            out.push_back(q->rect);
        } else {
            out.clear();  // only what comes after everything else
        }
    }
    return out;
}

TEST(GarageByGamepad, FromTheFirstScreenToPlayAndBack) {
    GarageControls g;
    g.world.tap(GamepadButton::DpadUp);
    ASSERT_EQ(g.menuFocus().focus(), &g.button("PlayButton"))
        << "the first push shows the focus where it starts";

    // This has to be an ASSERT, because the A that follows presses whatever holds the focus and
    // would act on another button if the search had failed.
    ASSERT_TRUE(g.focusWithPad(g.button("SelectRight")));
    g.world.tap(GamepadButton::A);
    // One more frame after the click lets the buttons it brought up, such as BuyButton, become
    // reachable before the next search starts.
    g.world.idle(1);
    EXPECT_EQ(g.garage().selectTank, 1);

    ASSERT_TRUE(g.focusWithPad(g.button("BuyButton")));
    g.world.tap(GamepadButton::A);
    g.world.idle(1);
    EXPECT_TRUE(g.garage().owns(1));

    ASSERT_TRUE(g.focusWithPad(g.button("PlayButton")));
    g.world.tap(GamepadButton::A);
    // The sequence is already running straight after the tap, but GamePanel is only looked for 4.1
    // seconds later, when the entry has to be over.
    EXPECT_TRUE(g.flow().InSequence());
    g.world.idleSeconds(4.1);
    ASSERT_TRUE(g.world.shown("GamePanel"));
    EXPECT_EQ(g.profile().activeTank.get(), &g.world.object("Vehicles/Brawler"));
    // The focus is kept in two places, the pointer in the menu focus and the flag on the button,
    // and both have to be cleared when play starts.
    EXPECT_EQ(g.menuFocus().focus(), nullptr) << "in play the focus rests";
    EXPECT_FALSE(g.button("PlayButton").focused());

    g.world.tap(GamepadButton::Start);
    g.world.idleSeconds(4.1);
    EXPECT_TRUE(g.world.shown("Garage"));
}

TEST(GarageByGamepad, TheRingIsDrawnRoundTheFocusOverEverythingAndTouchHidesIt) {
    GarageControls g;
    g.world.tap(GamepadButton::DpadDown);
    tb::UiButton& play = g.button("PlayButton");
    ASSERT_TRUE(play.focused());
    // The box is measured for the same 1920 by 1080 window that ringQuads builds the overlay for,
    // otherwise the two sets of pixels could not be compared.
    const tb::PixelRect box = *screenRect(play.object(), {1920, 1080});
    const std::vector<tb::PixelRect> ring = ringQuads(g.world.scene(), play.focusColor);
    ASSERT_EQ(ring.size(), 4u);
    for (const tb::PixelRect& side : ring) {
        // Being clear in one direction is enough, and a shared edge is allowed. With a box
        // starting at x 100, a side whose right edge is 100 passes, while one reaching 101 must be
        // clear in another direction.
        const bool outside = side.bottom() <= box.y || side.y >= box.bottom() ||
                             side.right() <= box.x || side.x >= box.right();
        EXPECT_TRUE(outside) << "the ring leaves the button itself uncovered";
    }
    EXPECT_EQ(g.menuFocus().hint().text(), "A");

    const tb::Vec2 corner{5, 5};
    // Press and release come in the same frame, so the ring has to stay hidden after the finger is
    // gone, not just while it is down.
    g.world.frame({tb::PointerEvent{1, tb::PointerPhase::Press, corner},
                   tb::PointerEvent{1, tb::PointerPhase::Release, corner}});
    EXPECT_FALSE(play.focused());
    EXPECT_TRUE(ringQuads(g.world.scene(), play.focusColor).empty());
    EXPECT_EQ(g.menuFocus().hint().text(), "");

    g.world.tap(GamepadButton::DpadDown);
    EXPECT_TRUE(play.focused()) << "the next push shows the ring where it was, and only shows it";
}

TEST(GarageByGamepad, TheStoreTakesTheFocusAndBClosesIt) {
    GarageControls g;
    g.world.tap(GamepadButton::DpadUp);
    ASSERT_TRUE(g.focusWithPad(g.button("TopBar/StoreButton")));
    g.world.tap(GamepadButton::A);
    g.world.idleSeconds(0.5);
    ASSERT_TRUE(g.storeOpen());
    EXPECT_EQ(g.menuFocus().focus(), &g.button("StorePanel/Card/MoneyReward"));

    // This search is meant to fail and may leave the focus on another control in the store. The B
    // below does not depend on where it ended.
    EXPECT_FALSE(g.focusWithPad(g.button("Upgrades/Attack/Buy")))
        << "what the store covers cannot take the focus";

    g.world.tap(GamepadButton::B);
    EXPECT_FALSE(g.storeOpen());
}

}  // namespace
}  // namespace game::testing
