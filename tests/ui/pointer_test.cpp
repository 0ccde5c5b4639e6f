/*
 * Checks which element a point hits, and which handler then receives a pointer's press, drags and
 * release. Hit tests go by drawing order alone, and the routing tests build on them: a press
 * starts at the hit element and climbs to the first active handler, which then keeps that pointer
 * until it is lifted or cancelled. Probe components record the events they get, so the tests can
 * compare phases and details. The fixture's default window is 1920x1080, where one canvas unit is
 * one pixel.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/ui_text.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace tb {
namespace {

using ::testing::ElementsAre;
using testing::PointerProbe;
using testing::RectPlacement;
using testing::UiFixture;

// On the default window this covers x 760 to 1160 and y 340 to 740. The left and right placements
// are clear of it, so a point in one can't hit another.
const RectPlacement kMiddle{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}};
const RectPlacement kLeft{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {100, 0}, {300, 300}};
const RectPlacement kRight{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-100, 0}, {300, 300}};
// Window pixels at the centres of the three placements. For the left one that is 100 + 300 / 2 =
// 250, and the points are only right at the default window size.
constexpr Vec2 kAtMiddle{960, 540};
constexpr Vec2 kAtLeft{250, 540};
constexpr Vec2 kAtRight{1670, 540};

// An element can be out of play for several reasons, and each has to let the hit fall through
// instead of blocking what lies below. Each case gets its own fixture, so one switch can't affect
// the next.
TEST(HitTest, SwitchedOffElementsAreNeverHitAndTheOneBelowIs) {
    struct Case {
        const char* how;
        std::function<void(SceneObject& top)> switchOff;
    };
    const Case cases[] = {
        {"object inactive", [](SceneObject& top) { top.setActive(false); }},
        {"parent inactive", [](SceneObject& top) { top.parent()->setActive(false); }},
        {"image disabled",
         [](SceneObject& top) { top.getComponent<UiImage>()->setEnabled(false); }},
        {"not a raycast target",
         [](SceneObject& top) { top.getComponent<UiImage>()->raycastTarget = false; }},
        {"scaled to nothing",
         [](SceneObject& top) {
             // A rect scaled to nothing has no area for a point to be in, though its object and
             // image are still active.
             top.getComponent<UiRect>()->scale = {0.0f, 0.0f};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        UiFixture f;
        f.element("Below", kMiddle);
        // The holder is there so that a parent can be switched off. It has no image, or it would
        // take the hit itself once Top is gone.
        SceneObject& holder = f.element("Holder", testing::stretchAll(), nullptr, false);
        SceneObject& top = f.element("Top", kMiddle, &holder);
        // Proves that Top was on top beforehand; without it, a wrong order of siblings would pass
        // the second check.
        EXPECT_EQ(f.hitName(kAtMiddle), "Top");
        c.switchOff(top);
        EXPECT_EQ(f.hitName(kAtMiddle), "Below");
    }
}

TEST(HitTest, InactiveCanvasTakesNothing) {
    UiFixture f;
    f.element("Button", kMiddle);
    f.canvas.setActive(false);
    EXPECT_EQ(f.hitName(kAtMiddle), "(none)");
    // The result tells the caller whether the UI took the press, and false leaves it to the game.
    EXPECT_FALSE(f.press(1, kAtMiddle));
}

TEST(HitTest, LaterSiblingsAndTheirSubtreesLieOnTop) {
    UiFixture f;
    SceneObject& first = f.element("First", kMiddle);
    // The child is one level deeper than Second, so a hit test that preferred depth to drawing
    // order would wrongly pick it.
    f.element("FirstChild", kMiddle, &first);
    f.element("Second", kMiddle);
    // The earlier sibling's child is drawn before the later sibling, so it lies below it.
    EXPECT_EQ(f.hitName(kAtMiddle), "Second");
}

TEST(HitTest, HigherSortOrderCanvasLiesOnTopWhateverItsSceneOrder) {
    UiFixture f;
    f.canvas.getComponent<Canvas>()->sortOrder = 5;
    f.element("OnFirstCanvas", kMiddle);
    SceneObject& second = f.scene.createObject("SecondCanvas");
    second.addComponent<Canvas>().sortOrder = 0;
    f.element("OnSecondCanvas", kMiddle, &second);
    EXPECT_EQ(f.hitName(kAtMiddle), "OnFirstCanvas");
    // The sort order counts as soon as it is set, with no scene step between the change and the
    // next hit test.
    second.getComponent<Canvas>()->sortOrder = 6;
    EXPECT_EQ(f.hitName(kAtMiddle), "OnSecondCanvas");
}

TEST(HitTest, TheLastTargetDrawnAtThePointWinsWhereverItLiesInTheTree) {
    UiFixture f;
    // Places a square at the parent's centre, shifted sideways by x. The parent's size doesn't
    // matter to it, as both anchors are the same point.
    const auto centredAt = [](float x, float size) {
        return RectPlacement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {size, size}};
    };
    SceneObject& panel = f.element("Panel", kMiddle);
    f.element("Inner", centredAt(0, 100), &panel);
    // Its centre is at 960 + 400 = 1360, so it covers x 1310 to 1410 while its parent ends at
    // 1160. A search that skips the children of a missed parent would not find it.
    f.element("Outside", centredAt(400, 100), &panel);  // a child beyond its parent's rect
    // Covers x 1360 to 1460, so 1330 is over Outside alone, while 1380 is over both and goes to
    // the later sibling.
    f.element("Later", centredAt(450, 100));
    SceneObject& second = f.scene.createObject("SecondCanvas");
    second.addComponent<Canvas>();  // the same sort order, later in the scene
    f.element("OnSecondCanvas", centredAt(-150, 100), &second);
    struct Case {
        Vec2 at;
        const char* hits;
    };
    const Case cases[] = {
        {kAtMiddle, "Inner"},            // a child over its parent
        {{800, 400}, "Panel"},           // the parent where no child lies
        {{1330, 540}, "Outside"},        // outside the parent, inside the child
        {{1380, 540}, "Later"},          // a later sibling over an earlier one's child
        {{810, 540}, "OnSecondCanvas"},  // equal sort orders: the later canvas on top
        {{100, 100}, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hits);
        EXPECT_EQ(f.hitName(c.at), c.hits);
    }
}

// A label over a button mustn't take its presses, so text is no raycast target unless it is made
// one, whereas the fixture's images are hit without any setting.
TEST(HitTest, LabelsLetPressesThroughUnlessTheyAreTargets) {
    UiFixture f;
    f.element("Button", kMiddle);
    SceneObject& label = f.element("Label", kMiddle, nullptr, false);
    UiText& text = label.addComponent<UiText>();
    text.text = "Play";
    EXPECT_EQ(f.hitName(kAtMiddle), "Button");
    text.raycastTarget = true;
    EXPECT_EQ(f.hitName(kAtMiddle), "Label");
}

// The icon is hit each time but has no handler, so the press climbs from icon to inner to outer
// and stops at the first enabled one. The event isn't passed on, which is why outer sees nothing
// at first.
TEST(PointerRouting, PressGoesToTheFirstActiveHandlerAtOrAboveTheHit) {
    UiFixture f;
    SceneObject& outer = f.element("Outer", kMiddle);
    PointerProbe& outerProbe = outer.addComponent<PointerProbe>();
    SceneObject& inner = f.element("Inner", kMiddle, &outer);
    SceneObject& icon = f.element("Icon", kMiddle, &inner);
    PointerProbe& innerProbe = inner.addComponent<PointerProbe>();

    EXPECT_TRUE(f.press(1, kAtMiddle));
    f.release(1, kAtMiddle);
    EXPECT_THAT(innerProbe.phases(), ElementsAre("down", "up"));
    EXPECT_TRUE(outerProbe.seen.empty());

    // Only the probe is disabled and its object stays active, so the climb passes through inner
    // and goes on to outer.
    innerProbe.setEnabled(false);
    innerProbe.seen.clear();
    f.press(1, kAtMiddle);
    EXPECT_THAT(outerProbe.phases(), ElementsAre("down"));
    EXPECT_TRUE(innerProbe.seen.empty());
    // Disabling a handler changes who gets the press, not what is hit.
    EXPECT_EQ(f.ui.hitTest(kAtMiddle), &icon);
}

// The search for a handler climbs from the hit element to its parents and never turns to siblings
// beneath. The panel therefore takes the press for the UI, and Behind hears nothing.
TEST(PointerRouting, TargetWithoutHandlerSwallowsThePressAndEmptyScreenIsLeftToTheGame) {
    UiFixture f;
    PointerProbe& behind = f.element("Behind", kMiddle).addComponent<PointerProbe>();
    f.element("Panel", kMiddle);  // a plain image on top
    EXPECT_TRUE(f.press(1, kAtMiddle));
    EXPECT_TRUE(f.ui.captured(1));
    EXPECT_TRUE(f.release(1, kAtMiddle));
    EXPECT_TRUE(behind.seen.empty());

    // A press on empty screen isn't captured, so its later events are refused too, even once the
    // pointer is over the panel. Who owns a pointer is settled at the press.
    EXPECT_FALSE(f.press(2, kAtLeft));
    EXPECT_FALSE(f.ui.captured(2));
    EXPECT_FALSE(f.drag(2, kAtMiddle));
    EXPECT_FALSE(f.release(2, kAtMiddle));
}

TEST(PointerRouting, CapturedPointerFollowsItsHandlerWhereverItGoes) {
    UiFixture f;
    PointerProbe& pad = f.element("Pad", kMiddle).addComponent<PointerProbe>();
    PointerProbe& other = f.element("Other", kRight).addComponent<PointerProbe>();

    f.press(1, kAtMiddle);
    // Still within the pad, as 960 + 50 = 1010 is left of its edge at 1160, so overTarget stays
    // true for this drag.
    f.drag(1, kAtMiddle + Vec2(50, 0));
    f.drag(1, kAtRight);  // over another handler: still the pad's
    f.release(1, kAtRight);
    EXPECT_FALSE(f.drag(1, kAtMiddle)) << "nothing after the release";

    // The count has to be right before the events are read by index below.
    ASSERT_THAT(pad.phases(), ElementsAre("down", "drag", "drag", "up"));
    EXPECT_TRUE(other.seen.empty());
    EXPECT_TRUE(pad.seen[0].event.overTarget);
    EXPECT_TRUE(pad.seen[1].event.overTarget);
    EXPECT_FALSE(pad.seen[2].event.overTarget);
    EXPECT_FALSE(pad.seen[3].event.overTarget);
    // Letting go outside the handler is still a normal release. A button can tell the two apart,
    // since overTarget is false and cancelled isn't set.
    EXPECT_FALSE(pad.seen[3].event.cancelled);
    EXPECT_EQ(pad.seen[2].event.position, kAtRight);
    // The press position stays where the pointer went down, so a handler can measure a drag
    // without storing the start itself.
    EXPECT_EQ(pad.seen[2].event.pressPosition, kAtMiddle);
    EXPECT_EQ(pad.seen[2].event.window, (PixelSize{1920, 1080}));
}

// Captures are kept per pointer id, so lifting finger 1 between two drags of finger 2 must not end
// or redirect the second.
TEST(PointerRouting, EveryFingerIsItsOwnPointer) {
    UiFixture f;
    PointerProbe& left = f.element("Left", kLeft).addComponent<PointerProbe>();
    PointerProbe& right = f.element("Right", kRight).addComponent<PointerProbe>();

    f.press(1, kAtLeft);
    f.press(2, kAtRight);
    f.drag(2, kAtRight + Vec2(0, 10));
    f.release(1, kAtLeft);
    f.drag(2, kAtRight + Vec2(0, 20));
    // A cancel arrives as an ordinary up, so a handler has one place to reset itself. It is marked
    // cancelled and reports overTarget as false although the point is still on the element, so it
    // can't pass for a click.
    f.cancel(2, kAtRight);

    EXPECT_THAT(left.phases(), ElementsAre("down", "up"));
    EXPECT_THAT(right.phases(), ElementsAre("down", "drag", "drag", "up"));
    for (const auto& s : right.seen)
        EXPECT_EQ(s.event.pointer, 2);
    EXPECT_TRUE(right.seen.back().event.cancelled);
    EXPECT_FALSE(right.seen.back().event.overTarget);
}

// A handler hidden during a press has to hear its end, or it would stay stuck in the pressed
// state. A destroyed one can't be told, but the pointer stays captured so that the rest of the
// gesture doesn't leak into the game.
TEST(PointerRouting, HiddenHandlerStillGetsItsReleaseAndARemovedOneGetsNothing) {
    UiFixture f;
    SceneObject& padObject = f.element("Pad", kMiddle);
    PointerProbe& pad = padObject.addComponent<PointerProbe>();
    f.press(1, kAtMiddle);
    padObject.setActive(false);
    f.drag(1, kAtMiddle);
    f.release(1, kAtMiddle);
    ASSERT_THAT(pad.phases(), ElementsAre("down", "drag", "up"));
    EXPECT_FALSE(pad.seen[1].event.overTarget) << "a hidden element is under no pointer";

    padObject.setActive(true);
    f.press(1, kAtMiddle);
    // From here on the pad's probe must not be read, so the checks use the return values and the
    // capture instead.
    f.scene.destroy(padObject);
    f.scene.step(0.01);
    EXPECT_TRUE(f.drag(1, kAtMiddle)) << "still the UI's pointer until it lifts";
    EXPECT_TRUE(f.release(1, kAtMiddle));
    EXPECT_FALSE(f.ui.captured(1));
}

// If a release gets lost, the same pointer id goes down twice. The old handler is then sent a
// cancelled up before the new one gets its down, so neither is left holding a press that has
// ended.
TEST(PointerRouting, PressWithoutTheLastReleaseEndsTheOldPressFirst) {
    UiFixture f;
    PointerProbe& left = f.element("Left", kLeft).addComponent<PointerProbe>();
    PointerProbe& right = f.element("Right", kRight).addComponent<PointerProbe>();
    f.press(0, kAtLeft);
    f.press(0, kAtRight);
    EXPECT_THAT(left.phases(), ElementsAre("down", "up"));
    EXPECT_TRUE(left.seen.back().event.cancelled);
    EXPECT_THAT(right.phases(), ElementsAre("down"));
}

TEST(PointerRouting, InputEventsOfAFrameAreAppliedInOrder) {
    UiFixture f;
    PointerProbe& pad = f.element("Pad", kMiddle).addComponent<PointerProbe>();
    // A whole tap can fall within one frame, so the events come as a list in the order they
    // happened. Keeping only the last state would lose the press.
    const PointerEvent frame[] = {{3, PointerPhase::Press, kAtMiddle},
                                  {3, PointerPhase::Drag, kAtMiddle + Vec2(5, 5)},
                                  {3, PointerPhase::Release, kAtMiddle + Vec2(5, 5)}};
    f.ui.handlePointers(frame);
    EXPECT_THAT(pad.phases(), ElementsAre("down", "drag", "up"));
}

}  // namespace
}  // namespace tb
