/*
 * Checks how wishes to hold, tap or press a key become input events, and that the UI answers those
 * events. Each frame runs in a fixed order: the pump begins the frame, the test states its wishes,
 * the hands turn them into events, and the UI takes the pointer events. Wishes last for one frame,
 * so a button or key that is not asked for again is let go. The recorded events, each with its
 * frame number, are what most tests compare.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/autopilot/hands.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace tb::autopilot {
namespace {

using testing::RectPlacement;
using testing::UiFixture;

// Centred in the window, so its middle shows up in the events as 960 540.
const RectPlacement kFire{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}};
// Anchored to the lower left corner with its middle 300 in and 300 up. Event positions count down
// from the top of a window 1080 high, so it appears as 300 780.
const RectPlacement kTurn{{0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 300}, {120, 120}};

// The hands feed a pump whose events the UI then takes, as the game's loop does.
struct HandsFixture : UiFixture {
    InputPump pump;
    Hands hands;
    std::uint64_t frame = 0;

    // Recording starts before the first frame, so the log compared by the tests is complete.
    HandsFixture() { pump.startRecording(); }

    // One frame: the wishes made in `wish` become events, which the UI takes in.
    void frameWith(const std::function<void()>& wish = {}) {
        pump.beginFrame(frame++);
        if (wish) wish();
        // Must come after the wishes and before the UI reads the pointer events; otherwise a press
        // would reach the UI a frame late.
        hands.apply(pump, ui);
        ui.handlePointers(pump.state().pointerEvents());
    }
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        // Each line is the frame number followed by the event, so the tests check when something
        // happens as well as what.
        for (const LoggedInput& l : pump.recorded())
            out.push_back(std::to_string(l.frame) + " " + formatInputEvent(l.event));
        return out;
    }
};

TEST(Hands, AHeldButtonIsPressedOnceAndLetGoWhenNoLongerWanted) {
    HandsFixture f;
    UiButton& left = f.button("Left", kTurn);
    testing::Controls& controls = f.canvas.addComponent<testing::Controls>();
    left.setOnHold(controls, "LeftTurret");
    // Asked for in frames 0, 1 and 2 and not in frame 3: one press at 0, no repeats, and a release
    // at 3.
    for (int i = 0; i < 3; ++i)
        f.frameWith([&] { f.hands.hold(Finger::Turret, left); });
    f.frameWith();
    EXPECT_THAT(f.events(),
                ::testing::ElementsAre("0 pointer 2 press 300 780", "3 pointer 2 release 300 780"));
    EXPECT_THAT(controls.take(), ::testing::ElementsAre("LeftTurret:true", "LeftTurret:false"));
}

TEST(Hands, MovingAFingerToAnotherButtonLiftsItFromTheFirst) {
    HandsFixture f;
    UiButton& left = f.button("Left", kTurn);
    UiButton& fire = f.button("Fire", kFire);
    f.frameWith([&] { f.hands.hold(Finger::Cannon, left); });
    // The release on the old button comes before the press on the new one, both in frame 1, so one
    // finger is never down in two places.
    f.frameWith([&] { f.hands.hold(Finger::Cannon, fire); });
    EXPECT_THAT(f.events(),
                ::testing::ElementsAre("0 pointer 3 press 300 780", "1 pointer 3 release 300 780",
                                       "1 pointer 3 press 960 540"));
}

TEST(Hands, ATapPressesNowLiftsNextFrameAndClicks) {
    HandsFixture f;
    UiButton& fire = f.button("Fire", kFire);
    testing::Controls& controls = f.canvas.addComponent<testing::Controls>();
    fire.setOnClick(controls, "SetupGame");
    // Starts as the opposite of what is expected, as does the second flag below, so the test fails
    // if the wish is never run.
    bool accepted = false;
    f.frameWith([&] { accepted = f.hands.tap(fire, f.ui); });
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(f.hands.tapBusy());
    bool second = true;
    // Frame 1 still belongs to the first tap, whose release goes out in this very frame, so the
    // new tap is refused and leaves no event of its own.
    f.frameWith([&] { second = f.hands.tap(fire, f.ui); });
    EXPECT_FALSE(second) << "one tap at a time";
    f.frameWith();
    EXPECT_THAT(f.events(),
                ::testing::ElementsAre("0 pointer 1 press 960 540", "1 pointer 1 release 960 540"));
    EXPECT_THAT(controls.take(), ::testing::ElementsAre("SetupGame"));
}

TEST(Hands, NoFingerGoesWhereTheButtonCannotBeReached) {
    struct Case {
        const char* how;
        std::function<void(HandsFixture&, UiButton&)> hide;
    };
    const Case cases[] = {
        {"hidden", [](HandsFixture&, UiButton& b) { b.object().setActive(false); }},
        {"not interactable", [](HandsFixture&, UiButton& b) { b.interactable = false; }},
        {"slid off the window",
         [](HandsFixture&, UiButton& b) {
             // The button's middle moves 1200 from the window's centre, beyond the 540 to the edge
             // plus its own half height of 100, so no part of it stays in view.
             b.object().getComponent<UiRect>()->anchoredPosition = {0, 1200};
         }},
        {"covered by a panel",
         [](HandsFixture& f, UiButton&) { f.element("Panel", testing::stretchAll()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        HandsFixture f;
        UiButton& fire = f.button("Fire", kFire);
        c.hide(f, fire);
        // The tap and the hold are tried in separate frames, and neither may send a press. Since
        // nothing was pressed, no release may show up either.
        f.frameWith([&] { EXPECT_FALSE(f.hands.tap(fire, f.ui)); });
        f.frameWith([&] { f.hands.hold(Finger::Turret, fire); });
        EXPECT_THAT(f.events(), ::testing::IsEmpty());
    }
}

TEST(Hands, APartlyCoveredButtonIsPressedWhereItShows) {
    HandsFixture f;
    UiButton& fire = f.button("Fire", kFire);
    // A badge over the middle of the button takes presses of its own.
    f.button("Badge", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60}});
    // The badge covers 930 to 990 across the middle, while the button spans 860 to 1060, so the
    // usual press at the middle would hit the badge. The point found must hit the button itself,
    // which the hit test below confirms.
    const std::optional<Vec2> at = Hands::pressPoint(fire, f.ui);
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(f.hitName(*at), "Fire");
}

TEST(Hands, KeysGoDownWhenWantedAndUpWhenNot) {
    HandsFixture f;
    // W is asked for first, yet the log shows A first: keys wished for in the same frame do not
    // come out in the order of the wishes.
    f.frameWith([&] {
        f.hands.holdKey(Key::W);
        f.hands.holdKey(Key::A);
    });
    // W is still held, so it gets no second down event, while A is let go because nobody asked for
    // it this frame.
    f.frameWith([&] { f.hands.holdKey(Key::W); });
    f.frameWith();
    EXPECT_THAT(f.events(),
                ::testing::ElementsAre("0 key down A", "0 key down W", "1 key up A", "2 key up W"));
}

}  // namespace
}  // namespace tb::autopilot
