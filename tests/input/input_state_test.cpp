/*
 * Checks how the input state turns single events into what a game asks for: held, pressed and
 * released flags, pointers, sticks, triggers, wheel and the device last used. Events are applied
 * one after another, and beginFrame marks the border between frames. It clears what lasts one
 * frame, such as presses, releases, pointer events and wheel steps, while held keys and pointers
 * that are down carry over. Tables with one state for all rows therefore depend on the order of
 * their rows.
 */
#include "engine/input/input_state.hpp"

#include <gtest/gtest.h>

namespace tb {
namespace {

// Bundles the three answers so that one comparison checks them together; a failing row then cannot
// hide a wrong flag behind a right one. The tables list them in this order.
struct KeyFlags {
    bool held, pressed, released;
    friend bool operator==(const KeyFlags&, const KeyFlags&) = default;
};
KeyFlags flags(const InputState& s, Key k) {
    return {s.held(k), s.pressed(k), s.released(k)};
}

TEST(InputStateKeys, HeldPressedAndReleasedAcrossFrames) {
    InputState s;
    // Each frame: the events applied, then W's flags.
    const struct {
        std::vector<KeyEvent> events;
        KeyFlags expected;
    } frames[] = {
        {{{Key::W, true}}, {true, true, false}},
        {{}, {true, false, false}},
        {{{Key::W, true}}, {true, false, false}},  // a second down while held is no press
        {{{Key::W, false}}, {false, false, true}},
        {{}, {false, false, false}},
        {{{Key::W, true}, {Key::W, false}}, {false, true, true}},  // tapped within one frame
        {{{Key::W, false}}, {false, false, false}},                // up while not held
    };
    // One state runs through all rows, so each starts from what the row before left held. In the
    // tap row W goes down and up in the same frame: it ends not held, yet both pressed and
    // released are true.
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        s.beginFrame();
        for (const KeyEvent& e : frames[i].events)
            s.apply(e);
        EXPECT_EQ(flags(s, Key::W), frames[i].expected) << "frame " << i;
    }
    EXPECT_FALSE(s.held(Key::S));
}

TEST(InputStatePointers, PressDragReleaseWithTwoPointers) {
    InputState s;
    s.beginFrame();
    s.apply(PointerEvent{1, PointerPhase::Press, {100, 200}});
    s.apply(PointerEvent{2, PointerPhase::Press, {900, 500}});
    ASSERT_EQ(s.pointersDown().size(), 2u);
    s.beginFrame();
    s.apply(PointerEvent{1, PointerPhase::Drag, {120, 210}});
    s.apply(PointerEvent{2, PointerPhase::Release, {905, 500}});
    ASSERT_NE(s.pointer(1), nullptr);
    EXPECT_EQ(s.pointer(1)->position, Vec2(120, 210));
    EXPECT_EQ(s.pointer(1)->pressPosition, Vec2(100, 200));
    // A released pointer is gone from the lookup at once, while its Release event can still be
    // read until the next beginFrame.
    EXPECT_EQ(s.pointer(2), nullptr);
    // Copied into a vector to compare the whole list, including the order in which the events
    // arrived.
    EXPECT_EQ(std::vector<PointerEvent>(s.pointerEvents().begin(), s.pointerEvents().end()),
              (std::vector<PointerEvent>{{1, PointerPhase::Drag, {120, 210}},
                                         {2, PointerPhase::Release, {905, 500}}}));
    s.beginFrame();
    EXPECT_TRUE(s.pointerEvents().empty());
    // Pointer 1 got no event in this frame and is still down: only a release or a cancel ends it.
    EXPECT_EQ(s.pointersDown().size(), 1u);
}

TEST(InputStatePointers, EventsForAPointerThatIsNotDownAreDropped) {
    InputState s;
    s.beginFrame();
    s.apply(PointerEvent{3, PointerPhase::Drag, {1, 1}});
    s.apply(PointerEvent{3, PointerPhase::Release, {1, 1}});
    s.apply(PointerEvent{3, PointerPhase::Cancel});
    EXPECT_TRUE(s.pointerEvents().empty());
    // Dropped events do not count as use of the pointer either.
    EXPECT_EQ(s.lastDevice(), InputDevice::None);
}

TEST(InputStatePointers, CancelCarriesTheLastPosition) {
    InputState s;
    s.apply(PointerEvent{0, PointerPhase::Press, {10, 10}});
    s.apply(PointerEvent{0, PointerPhase::Drag, {30, 40}});
    // Clears the press and the drag, so the cancel is the only event left to look at.
    s.beginFrame();
    s.apply(PointerEvent{0, PointerPhase::Cancel});
    ASSERT_EQ(s.pointerEvents().size(), 1u);
    // The cancel was applied without a position; the state fills in {30, 40} from the last drag,
    // not {10, 10} from the press.
    EXPECT_EQ(s.pointerEvents()[0], (PointerEvent{0, PointerPhase::Cancel, {30, 40}}));
    EXPECT_TRUE(s.pointersDown().empty());
}

TEST(InputStateFocus, FocusLostReleasesEverythingHeld) {
    // Losing focus and going to the background must have the same effect, so both run through the
    // same checks.
    for (const InputEvent& away :
         {InputEvent{FocusEvent{false}}, InputEvent{AppStateEvent{false}}}) {
        InputState s;
        s.apply(KeyEvent{Key::W, true});
        s.apply(KeyEvent{Key::Space, true});
        s.apply(PointerEvent{1, PointerPhase::Press, {50, 60}});
        s.apply(PointerEvent{2, PointerPhase::Press, {70, 80}});
        s.apply(GamepadButtonEvent{GamepadButton::A, true});
        s.apply(GamepadAxisEvent{GamepadAxis::LeftY, -32768});
        s.apply(GamepadAxisEvent{GamepadAxis::RightTrigger, 32767});
        // Puts the presses into an earlier frame. Without it the keys would still read as pressed,
        // and the pointer list would hold the two presses before the cancels.
        s.beginFrame();
        s.apply(away);
        for (Key k : {Key::W, Key::Space})
            EXPECT_EQ(flags(s, k), (KeyFlags{false, false, true}));
        EXPECT_TRUE(s.released(GamepadButton::A));
        EXPECT_FALSE(s.held(GamepadButton::A));
        EXPECT_TRUE(s.released(GamepadTrigger::Right));
        EXPECT_EQ(s.trigger(GamepadTrigger::Right), 0.0f);
        EXPECT_EQ(s.leftStick(), Vec2(0.0f));
        EXPECT_TRUE(s.pointersDown().empty());
        // Each pointer that was down gets its own cancel at its own last position, in the order
        // they were pressed.
        EXPECT_EQ(std::vector<PointerEvent>(s.pointerEvents().begin(), s.pointerEvents().end()),
                  (std::vector<PointerEvent>{{1, PointerPhase::Cancel, {50, 60}},
                                             {2, PointerPhase::Cancel, {70, 80}}}));
    }
}

TEST(InputStateFocus, FocusGainedAndQuitChangeNothing) {
    InputState s;
    s.apply(KeyEvent{Key::D, true});
    s.apply(FocusEvent{true});
    s.apply(AppStateEvent{true});
    s.apply(QuitEvent{});
    EXPECT_TRUE(s.held(Key::D));
}

TEST(InputStateGamepad, RemovedGamepadLetsGoOfItsButtonsOnly) {
    InputState s;
    s.apply(KeyEvent{Key::W, true});
    s.apply(GamepadButtonEvent{GamepadButton::Y, true});
    // About 0.61 of the range, outside the dead zone, so the zero read below comes from the
    // removal.
    s.apply(GamepadAxisEvent{GamepadAxis::RightX, 20000});
    s.apply(GamepadRemovedEvent{});
    EXPECT_TRUE(s.released(GamepadButton::Y));
    EXPECT_EQ(s.rightStick(), Vec2(0.0f));
    EXPECT_TRUE(s.held(Key::W));
}

TEST(InputStateGamepad, SticksHaveARadialDeadZoneAndYUp) {
    // Default dead zone 0.2: lengths up to it read 0, the rest is rescaled to reach 1.
    const struct {
        std::int16_t x, y;
        Vec2 expected;
    } cases[] = {
        {0, 0, {0, 0}},
        {6000, 0, {0, 0}},         // 0.18: inside
        {4500, 4500, {0, 0}},      // 0.194 diagonally: inside
        {-13107, 0, {-0.25f, 0}},  // 0.4 -> (0.4 - 0.2) / 0.8
        {0, -32768, {0, 1}},       // pushed forward reads y up, clamped to 1
        {0, 32767, {0, -1}},
        {32767, 32767, {0.70711f, -0.70711f}},  // corner: length clamped to 1
    };
    // A fresh state for each row, so no axis value carries over. The two axes arrive as separate
    // events, but the dead zone applies to the length of both: 4500 is 0.137 on each axis and
    // 0.194 together. In the corner the length of 1.41 is cut to 1, which leaves 0.7071 on each
    // axis.
    for (const auto& c : cases) {
        InputState s;
        s.apply(GamepadAxisEvent{GamepadAxis::LeftX, c.x});
        s.apply(GamepadAxisEvent{GamepadAxis::LeftY, c.y});
        EXPECT_NEAR(s.leftStick().x, c.expected.x, 1e-4f) << c.x << "," << c.y;
        EXPECT_NEAR(s.leftStick().y, c.expected.y, 1e-4f) << c.x << "," << c.y;
        // Moving the left stick must not show on the right one.
        EXPECT_EQ(s.rightStick(), Vec2(0.0f));
    }
}

TEST(InputStateGamepad, TriggerValueAndHeldWithHysteresis) {
    InputState s;
    // raw, value, then held / pressed / released in that frame.
    const struct {
        std::int16_t raw;
        float value;
        KeyFlags expected;
    } steps[] = {
        {1000, 0.0f, {false, false, false}},      // inside the 0.05 dead zone
        {16383, 0.4737f, {false, false, false}},  // below pressAt
        {19661, 0.5790f, {true, true, false}},    // pressed at 0.5
        {15000, 0.4293f, {true, false, false}},   // still held above releaseAt 0.4
        {9830, 0.2632f, {false, false, true}},    // released below 0.4
        {32767, 1.0f, {true, true, false}},
    };
    // The rows build on each other. 16383 does not press the trigger on the way up, yet the
    // smaller 15000 keeps it held on the way down, so a finger resting near the threshold does not
    // make it flicker. The value is rescaled past the dead zone: 19661 is 0.6 of the range, and
    // (0.6 - 0.05) / 0.95 gives 0.579.
    for (const auto& step : steps) {
        s.beginFrame();
        s.apply(GamepadAxisEvent{GamepadAxis::LeftTrigger, step.raw});
        EXPECT_NEAR(s.trigger(GamepadTrigger::Left), step.value, 1e-3f) << step.raw;
        const KeyFlags got{s.held(GamepadTrigger::Left), s.pressed(GamepadTrigger::Left),
                           s.released(GamepadTrigger::Left)};
        EXPECT_EQ(got, step.expected) << step.raw;
    }
    EXPECT_FALSE(s.held(GamepadTrigger::Right));
}

TEST(InputStateDevice, LastDeviceFollowsRealUseOnly) {
    InputState s;
    const struct {
        InputEvent event;
        InputDevice expected;
    } steps[] = {
        {KeyEvent{Key::A, true}, InputDevice::Keyboard},
        {GamepadAxisEvent{GamepadAxis::LeftX, 3000},
         InputDevice::Keyboard},  // jitter in the dead zone
        {GamepadAxisEvent{GamepadAxis::LeftX, 30000}, InputDevice::Gamepad},
        {KeyEvent{Key::A, false}, InputDevice::Gamepad},  // letting go is no use
        {PointerEvent{1, PointerPhase::Press, {5, 5}}, InputDevice::Pointer},
        {GamepadButtonEvent{GamepadButton::Start, true}, InputDevice::Gamepad},
        {WheelEvent{-1}, InputDevice::Pointer},
        {GamepadAxisEvent{GamepadAxis::RightTrigger, 20000}, InputDevice::Gamepad},
    };
    // No row starts afresh: where the device should stay the same, the expected value is the one
    // left by the row before. 3000 is about 0.09 of the stick's range, inside the dead zone of
    // 0.2; 30000 is far outside it.
    for (const auto& step : steps) {
        s.apply(step.event);
        EXPECT_EQ(s.lastDevice(), step.expected);
    }
}

TEST(InputStateWheel, StepsAddUpWithinAFrame) {
    InputState s;
    s.apply(WheelEvent{1});
    // Fractions of a step are kept and added, not rounded: 1 + 0.5 reads 1.5 until beginFrame sets
    // the sum back to 0.
    s.apply(WheelEvent{0.5f});
    EXPECT_EQ(s.wheel(), 1.5f);
    s.beginFrame();
    EXPECT_EQ(s.wheel(), 0.0f);
}

}  // namespace
}  // namespace tb
