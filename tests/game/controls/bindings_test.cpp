// Keys, gamepad buttons, triggers, sticks and the mouse wheel reach the actions of the on-screen
// buttons they are bound to, through the buttons themselves: the bindings of the game on a
// scene whose buttons call a probe with the game's action names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/controls/button_reach.hpp"
#include "tests/game/support/controls_fixtures.hpp"

namespace game::testing {
namespace {

using tb::GamepadAxis;
using tb::GamepadButton;
using tb::Key;
using Calls = std::vector<std::string>;

// down and up are overloaded for keys and gamepad buttons, so both kinds of case read alike in the
// tables below.
tb::InputEvent down(Key k) {
    return tb::KeyEvent{k, true};
}
tb::InputEvent up(Key k) {
    return tb::KeyEvent{k, false};
}
tb::InputEvent down(GamepadButton b) {
    return tb::GamepadButtonEvent{b, true};
}
tb::InputEvent up(GamepadButton b) {
    return tb::GamepadButtonEvent{b, false};
}
// The value is narrowed to 16 bits, so raw must lie within -32768 to 32767. Taking an int lets the
// cases pass negated values without a cast.
tb::InputEvent axis(GamepadAxis a, int raw) {
    return tb::GamepadAxisEvent{a, static_cast<std::int16_t>(raw)};
}
// Positive steps turn the wheel away from the player and zoom in; negative steps turn it towards
// the player and zoom out.
tb::InputEvent wheel(float steps) {
    return tb::WheelEvent{steps};
}
const tb::InputEvent kFocusLost = tb::FocusEvent{false};
const tb::InputEvent kFocusBack = tb::FocusEvent{true};
// A stick pushed `d` of the way past its dead zone; the device's y is down.
int pushed(float d) {
    return stickRaw(d);
}

// One frame's events and the calls the frame must bring, in order.
struct Step {
    // All of these arrive within the same frame, in this order. An empty list is a frame in which
    // the player does nothing new.
    std::vector<tb::InputEvent> events;
    Calls calls;
};
// The steps share one world, so a key pushed in one step stays down until a later step lets it go
// or focus is lost.
struct Case {
    const char* name;
    std::vector<Step> steps;
};

// A hold control: true when pushed, nothing while held, false when let go.
Case held(const char* name, tb::InputEvent push, tb::InputEvent release, const char* action) {
    // For "LeftTurret" the three frames expect "LeftTurret:true", then nothing, then
    // "LeftTurret:false". The empty middle frame catches a hold that repeats its call while the
    // key stays down.
    const std::string a = action;
    return {name, {{{push}, {a + ":true"}}, {{}, {}}, {{release}, {a + ":false"}}}};
}
// A click control: nothing when pushed, the action when let go.
Case clicked(const char* name, tb::InputEvent push, tb::InputEvent release, const char* action) {
    // The action name comes without a suffix, as a click has no state to report. Expecting nothing
    // in the first frame catches a button that fires on the push.
    return {name, {{{push}, {}}, {{release}, {action}}}};
}

// Plays each case on a world of its own: load the scene, let it settle, then send one step per
// frame and compare the calls that frame brought. The comparison is exact, so a missing, extra or
// reordered call fails, and the two traces name the case and the frame, counted from 1.
void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlsWorld world;
        world.load("bindings.json");
        world.idle(2);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            world.frame(c.steps[i].events);
            // Taking the calls also empties the list, so each frame is compared with its own calls
            // alone. A call made during the idle frames would show up in frame 1.
            EXPECT_EQ(world.takeCalls(), c.steps[i].calls);
        }
    }
}

// The arrows work hold buttons, which report both the push and the release; the other bound keys
// work click buttons, which report once on release. A push and release inside one frame must not
// cancel out. Keys that share a button are counted together: with Plus and KeypadPlus both down,
// letting go of KeypadPlus brings nothing, and the click comes when Plus follows.
TEST(ControlBindings, KeysReachTheActionsOfTheirButtons) {
    runCases({
        held("Left arrow", down(Key::Left), up(Key::Left), "LeftTurret"),
        held("Right arrow", down(Key::Right), up(Key::Right), "RightTurret"),
        held("Up arrow", down(Key::Up), up(Key::Up), "UpCannon"),
        held("Down arrow", down(Key::Down), up(Key::Down), "DownCannon"),
        clicked("Space", down(Key::Space), up(Key::Space), "FireBullet"),
        clicked("B", down(Key::B), up(Key::B), "Jet.FireBullet"),
        clicked("Tab", down(Key::Tab), up(Key::Tab), "ReloadButtonVoid"),
        clicked("+", down(Key::Plus), up(Key::Plus), "ZoomInVoid"),
        clicked("keypad +", down(Key::KeypadPlus), up(Key::KeypadPlus), "ZoomInVoid"),
        clicked("-", down(Key::Minus), up(Key::Minus), "ZoomOutVoid"),
        clicked("keypad -", down(Key::KeypadMinus), up(Key::KeypadMinus), "ZoomOutVoid"),
        clicked("Escape", down(Key::Escape), up(Key::Escape), "BackMenuVoid"),
        clicked("M", down(Key::M), up(Key::M), "setVolumeMusic"),
        clicked("N", down(Key::N), up(Key::N), "setVolumeSound"),
        {"an arrow pushed and let go within one frame",
         {{{down(Key::Left), up(Key::Left)}, {"LeftTurret:true", "LeftTurret:false"}}}},
        {"Space pushed and let go within one frame",
         {{{down(Key::Space), up(Key::Space)}, {"FireBullet"}}}},
        {"two keys of one button are one button: it clicks when the last is let go",
         {{{down(Key::Plus)}, {}},
          {{down(Key::KeypadPlus)}, {}},
          {{up(Key::KeypadPlus)}, {}},
          {{up(Key::Plus)}, {"ZoomInVoid"}}}},
        {"two arrows at once hold both buttons",
         {{{down(Key::Left), down(Key::Up)}, {"LeftTurret:true", "UpCannon:true"}},
          {{up(Key::Left)}, {"LeftTurret:false"}},
          {{up(Key::Up)}, {"UpCannon:false"}}}},
        {"an unbound key reaches nothing", {{{down(Key::Q)}, {}}, {{up(Key::Q)}, {}}}},
    });
}

// Whole steps become taps and fractions are carried over: 0.5 and 0.5 make one tap in the second
// frame, while -2 makes two taps in a single frame. A turn the other way drops the fraction, so
// 0.5, -0.25 and 0.5 never reach a whole step.
TEST(ControlBindings, TheWheelTapsTheZoomButtonsOncePerStep) {
    runCases({
        {"a step away zooms in", {{{wheel(1)}, {"ZoomInVoid"}}}},
        {"two steps towards zoom out twice", {{{wheel(-2)}, {"ZoomOutVoid", "ZoomOutVoid"}}}},
        {"half steps add up", {{{wheel(0.5f)}, {}}, {{wheel(0.5f)}, {"ZoomInVoid"}}}},
        {"turning back forgets the half step",
         {{{wheel(0.5f)}, {}}, {{wheel(-0.25f)}, {}}, {{wheel(0.5f)}, {}}}},
    });
}

// Negative Y is up, as the device's y points down. The press and release points differ so that a
// stick near one of them does not flicker: 0.45 is too little to press, 0.6 presses, 0.4 still
// holds and 0.3 lets go. In the diagonal case 23000 is about 0.7 of the range on each axis,
// roughly a stick pushed fully into the corner, and each axis lets go of its own button.
TEST(ControlBindings, GamepadReachesTheActionsOfTheButtons) {
    runCases({
        held("right stick left", axis(GamepadAxis::RightX, -kFull), axis(GamepadAxis::RightX, 0),
             "LeftTurret"),
        held("right stick right", axis(GamepadAxis::RightX, kFull), axis(GamepadAxis::RightX, 0),
             "RightTurret"),
        held("right stick up", axis(GamepadAxis::RightY, -kFull), axis(GamepadAxis::RightY, 0),
             "UpCannon"),
        held("right stick down", axis(GamepadAxis::RightY, kFull), axis(GamepadAxis::RightY, 0),
             "DownCannon"),
        clicked("right trigger", axis(GamepadAxis::RightTrigger, kFull),
                axis(GamepadAxis::RightTrigger, 0), "FireBullet"),
        clicked("left trigger", axis(GamepadAxis::LeftTrigger, kFull),
                axis(GamepadAxis::LeftTrigger, 0), "Jet.FireBullet"),
        clicked("Y", down(GamepadButton::Y), up(GamepadButton::Y), "ReloadButtonVoid"),
        clicked("right shoulder", down(GamepadButton::RightShoulder),
                up(GamepadButton::RightShoulder), "ZoomInVoid"),
        clicked("left shoulder", down(GamepadButton::LeftShoulder), up(GamepadButton::LeftShoulder),
                "ZoomOutVoid"),
        clicked("Start", down(GamepadButton::Start), up(GamepadButton::Start), "BackMenuVoid"),
        {"the right stick pushed up and right holds two buttons",
         {{{axis(GamepadAxis::RightX, 23000), axis(GamepadAxis::RightY, -23000)},
           {"RightTurret:true", "UpCannon:true"}},
          {{axis(GamepadAxis::RightY, 0)}, {"UpCannon:false"}},
          {{axis(GamepadAxis::RightX, 0)}, {"RightTurret:false"}}}},
        {"the stick presses past half way and lets go below a third",
         {{{axis(GamepadAxis::RightX, -pushed(0.45f))}, {}},
          {{axis(GamepadAxis::RightX, -pushed(0.6f))}, {"LeftTurret:true"}},
          {{axis(GamepadAxis::RightX, -pushed(0.4f))}, {}},
          {{axis(GamepadAxis::RightX, -pushed(0.3f))}, {"LeftTurret:false"}}}},
        {"a trigger resting under its press point fires nothing",
         {{{axis(GamepadAxis::RightTrigger, 14000)}, {}},
          {{axis(GamepadAxis::RightTrigger, 0)}, {}}}},
        {"the left stick drives the tank and presses no button",
         {{{axis(GamepadAxis::LeftX, -kFull)}, {}}, {{axis(GamepadAxis::LeftX, 0)}, {}}}},
    });
}

// A cancel ends a hold but does not complete a click: the turret gets its ":false", while Space
// and the trigger bring no shot. The late key release after the focus is back must bring nothing,
// since the button was already let go. A push and the loss in one frame still give both calls, so
// no action is left switched on.
TEST(ControlBindings, LosingTheWindowLetsGoAsACancel) {
    runCases({
        {"an arrow held",
         {{{down(Key::Left)}, {"LeftTurret:true"}},
          {{kFocusLost}, {"LeftTurret:false"}},
          {{kFocusBack}, {}},
          {{up(Key::Left)}, {}}}},
        {"Space held fires nothing",
         {{{down(Key::Space)}, {}}, {{kFocusLost}, {}}, {{kFocusBack}, {}}}},
        {"the right stick held",
         {{{axis(GamepadAxis::RightY, kFull)}, {"DownCannon:true"}},
          {{kFocusLost}, {"DownCannon:false"}}}},
        {"the right trigger held fires nothing",
         {{{axis(GamepadAxis::RightTrigger, kFull)}, {}}, {{kFocusLost}, {}}}},
        {"the app going to the background",
         {{{down(Key::Up)}, {"UpCannon:true"}}, {{tb::AppStateEvent{false}}, {"UpCannon:false"}}}},
        {"a key pushed and the window lost in one frame",
         {{{down(Key::Right), kFocusLost}, {"RightTurret:true", "RightTurret:false"}}}},
        {"the gamepad pulled out with the stick pushed",
         {{{axis(GamepadAxis::RightX, kFull)}, {"RightTurret:true"}},
          {{tb::GamepadRemovedEvent{}}, {"RightTurret:false"}}}},
    });
}

// For cases that change the buttons between frames, which the tables above cannot express. Each
// test gets a new fixture and so a freshly loaded world.
class BoundButtons : public ::testing::Test {
protected:
    BoundButtons() {
        world.load("bindings.json");
        world.idle(2);
    }
    // The name is relative to the Canvas object; "FireButton" finds "Canvas/FireButton".
    tb::UiButton& button(const char* name) {
        return world.component<tb::UiButton>(std::string("Canvas/") + name);
    }
    ControlsWorld world;
};

TEST_F(BoundButtons, AButtonThatIsNotInteractableIgnoresItsKeysAsItIgnoresAFinger) {
    button("FireButton").interactable = false;
    button("LeftButton").interactable = false;
    world.frame({down(Key::Space), down(Key::Left)});
    // Space is let go here but Left stays down, which sets up the second half of the test.
    world.frame({up(Key::Space)});
    EXPECT_EQ(world.takeCalls(), Calls{}) << "no shot, no hold";

    button("LeftButton").interactable = true;
    // A frame with the button enabled and the key still down: a button that picked up old keys
    // would start its hold here. A new push is needed, as the last two lines show.
    world.idle(1);
    world.frame({up(Key::Left)});
    EXPECT_EQ(world.takeCalls(), Calls{}) << "a key held before the button took presses";
    world.frame({down(Key::Left)});
    EXPECT_EQ(world.takeCalls(), Calls{"LeftTurret:true"});
}

// Both keys go down while the buttons still take presses. The hold must get its release or the
// turret would turn on for good; the click is dropped, because the button no longer accepts it
// when the key comes up.
TEST_F(BoundButtons, AButtonThatTurnsNonInteractableMidPressStillHearsItsRelease) {
    world.frame({down(Key::Left), down(Key::Space)});
    button("LeftButton").interactable = false;
    button("FireButton").interactable = false;
    world.frame({up(Key::Left), up(Key::Space)});
    EXPECT_EQ(world.takeCalls(), (Calls{"LeftTurret:true", "LeftTurret:false"}))
        << "the hold ends; the click does not come";
}

// A key works a button just when a finger could reach it. Three ways of being out of reach are
// tried in turn: inactive, under another element, and off the screen.
TEST_F(BoundButtons, HiddenOrCoveredButtonsIgnoreTheirKeys) {
    world.object("Canvas/JetFireButton").setActive(false);
    world.tap(Key::B);
    EXPECT_EQ(world.takeCalls(), Calls{});

    // A panel over the fire button takes the presses, as it takes a finger's.
    tb::SceneObject& cover = world.scene().createObject("Cover", &world.object("Canvas"));
    // The size is that of the whole 1920 by 1080 screen, so the cover lies over the fire button
    // and the left button alike, one a click and the other a hold.
    cover.addComponent<tb::UiRect>().sizeDelta = {1920, 1080};
    cover.addComponent<tb::UiImage>();
    world.tap(Key::Space);
    world.tap(Key::Left);
    EXPECT_EQ(world.takeCalls(), Calls{}) << "neither the shot nor the hold";
    // With the cover gone the same key works again, so the presses it swallowed left nothing
    // behind.
    cover.setActive(false);
    world.tap(Key::Space);
    EXPECT_EQ(world.takeCalls(), Calls{"FireBullet"});

    // Slid off the screen with a closing panel, as the first screen goes.
    world.component<tb::UiRect>("Canvas/FireButton").anchoredPosition = {200, -1200};
    world.tap(Key::Space);
    EXPECT_EQ(world.takeCalls(), Calls{});
}

// The calls are taken straight after setActive with no frame in between, so the release has to
// come from the hiding itself and not from the next update.
TEST_F(BoundButtons, AButtonHiddenUnderAHeldKeyLetsGoAtOnce) {
    world.frame({down(Key::Up)});
    world.object("Canvas/UpButton").setActive(false);
    EXPECT_EQ(world.takeCalls(), (Calls{"UpCannon:true", "UpCannon:false"}));
    // The button returns while the key is still down. The old press is over, so letting go of the
    // key must not bring a second release.
    world.object("Canvas/UpButton").setActive(true);
    world.frame({up(Key::Up)});
    EXPECT_EQ(world.takeCalls(), Calls{});
}

// The finger's press starts the hold, and the key joins and leaves without a call. The hold ends
// when the finger lifts.
TEST_F(BoundButtons, AKeyAndAFingerOnOneButtonHoldItOnceUntilBothLetGo) {
    // The dereference needs the button to have a rectangle on a screen of this size; the finger
    // then presses its middle.
    const tb::PixelRect box = *screenRect(world.object("Canvas/LeftButton"), {1920, 1080});
    const tb::Vec2 middle{box.x + box.width / 2, box.y + box.height / 2};
    world.frame({tb::PointerEvent{1, tb::PointerPhase::Press, middle}});
    world.frame({down(Key::Left)});
    world.frame({up(Key::Left)});
    // This takes the calls of all three frames, so the single entry shows both that the key did
    // not press again and that its release did not end the finger's hold.
    EXPECT_EQ(world.takeCalls(), Calls{"LeftTurret:true"});
    world.frame({tb::PointerEvent{1, tb::PointerPhase::Release, middle}});
    EXPECT_EQ(world.takeCalls(), Calls{"LeftTurret:false"});
}

}  // namespace
}  // namespace game::testing
