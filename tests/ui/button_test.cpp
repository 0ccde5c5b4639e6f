/*
 * Sends pointer events at window points and checks which methods the buttons call on a Controls
 * component. Controls records the calls as text, and take() hands back those made since it was
 * last asked. A hold button calls its method with true when a finger lands and false when the hold
 * ends; a click button calls once, on release. The wiring tests name methods and arguments as
 * text, and expect mistakes both in wiringProblems() and in the log when the button is used.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace tb {
namespace {

using testing::Controls;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::RectPlacement;
using testing::UiFixture;

// Drive button bottom left, turret button bottom right, as on the play screen.
const RectPlacement kForward{{0, 0}, {0, 0}, {0, 0}, {50, 50}, {200, 200}};
// Anchored by its bottom right corner, so the offset to the left is negative: on a 1920 wide
// canvas it spans 1670 to 1870.
const RectPlacement kTurretLeft{{1, 0}, {1, 0}, {1, 0}, {-50, 50}, {200, 200}};
// Centres of the two buttons. Placements measure up from the bottom and window points down from
// the top, so a centre 50 + 100 = 150 above the bottom lies at 1080 - 150 = 930.
constexpr Vec2 kOnForward{150, 930};
constexpr Vec2 kOnTurret{1770, 930};
constexpr Vec2 kOffBoth{960, 540};

struct PlayScreen : UiFixture {
    Controls& controls = scene.createObject("Controls").addComponent<Controls>();
    UiButton& forward = button("Forward", kForward);
    UiButton& turret = button("TurretLeft", kTurretLeft);
    PlayScreen() {
        forward.setOnHold(controls, "ForwardVoid");
        turret.setOnHold(controls, "LeftTurret");
    }
};

// The first argument of press, drag and release is the finger. Holds are tracked by finger, so
// lifting the second must not end the first one's hold.
TEST(HoldButton, TwoFingersHoldTwoButtonsAndReleasingOneKeepsTheOther) {
    PlayScreen s;
    s.press(1, kOnForward);
    s.press(2, kOnTurret);
    EXPECT_THAT(s.controls.take(), ElementsAre("ForwardVoid:true", "LeftTurret:true"));
    EXPECT_TRUE(s.forward.holding());
    EXPECT_TRUE(s.turret.holding());

    // A small move that stays on the button; the list below shows that it called nothing.
    s.drag(2, kOnTurret + Vec2(10, 0));
    s.release(2, kOnTurret);
    EXPECT_THAT(s.controls.take(), ElementsAre("LeftTurret:false"));
    EXPECT_TRUE(s.forward.holding());

    s.drag(1, kOnForward + Vec2(20, -20));
    EXPECT_THAT(s.controls.take(), IsEmpty()) << "moving on the button keeps it held";
    s.release(1, kOnForward);
    EXPECT_THAT(s.controls.take(), ElementsAre("ForwardVoid:false"));
}

// Leaving the button ends the hold for good: the same finger has to lift and press again to start
// another. A click button differs, as it still clicks when the finger comes back before lifting.
TEST(HoldButton, SlidingOffReleasesAndSlidingBackDoesNotPressAgain) {
    PlayScreen s;
    s.press(1, kOnForward);
    s.drag(1, kOffBoth);
    EXPECT_THAT(s.controls.take(), ElementsAre("ForwardVoid:true", "ForwardVoid:false"));
    s.drag(1, kOnForward);
    s.release(1, kOnForward);
    EXPECT_THAT(s.controls.take(), IsEmpty());
}

// A finger stays with the button it pressed, so arriving on the turret button sends that one
// nothing.
TEST(HoldButton, SlidingOntoAnotherButtonReleasesWithoutPressingIt) {
    PlayScreen s;
    s.press(1, kOnForward);
    s.drag(1, kOnTurret);
    s.release(1, kOnTurret);
    EXPECT_THAT(s.controls.take(), ElementsAre("ForwardVoid:true", "ForwardVoid:false"));
}

TEST(HoldButton, CancelReleasesEveryFingersHold) {
    PlayScreen s;
    s.press(1, kOnForward);
    s.press(2, kOnTurret);
    // Throws away the two presses so that the last check sees just what the cancels caused.
    s.controls.take();
    s.cancel(1, kOnForward);
    s.cancel(2, kOnTurret);
    EXPECT_THAT(s.controls.take(), ElementsAre("ForwardVoid:false", "LeftTurret:false"));
}

// The method hears true for the first finger and false for the last one, with nothing in between.
// The second release is made away from where that finger pressed, but still on the button.
TEST(HoldButton, TwoFingersOnOneButtonHoldItUntilTheLastLetsGo) {
    PlayScreen s;
    s.press(1, kOnForward);
    s.press(2, kOnForward + Vec2(30, 30));
    s.release(1, kOnForward);
    EXPECT_THAT(s.controls.take(), ElementsAre("ForwardVoid:true"));
    s.release(2, kOnForward);
    EXPECT_THAT(s.controls.take(), ElementsAre("ForwardVoid:false"));
}

// The flag is looked at when a press begins. Ending a hold must get through regardless, or
// whatever it started would keep running after the finger had gone.
TEST(HoldButton, NotInteractableIgnoresPressesButEndsAHoldBegunBefore) {
    PlayScreen s;
    s.forward.interactable = false;
    s.press(1, kOnForward);
    s.release(1, kOnForward);
    EXPECT_THAT(s.controls.take(), IsEmpty());
    EXPECT_FALSE(s.forward.holding());

    s.forward.interactable = true;
    s.press(1, kOnForward);
    s.forward.interactable = false;
    s.release(1, kOnForward);
    EXPECT_THAT(s.controls.take(), ElementsAre("ForwardVoid:true", "ForwardVoid:false"));

    s.forward.interactable = true;
    s.press(1, kOnForward);
    s.forward.interactable = false;
    s.drag(1, kOffBoth);  // the leave counts too
    s.release(1, kOffBoth);
    EXPECT_THAT(s.controls.take(), ElementsAre("ForwardVoid:true", "ForwardVoid:false"));
}

TEST(HoldButton, ReleaseArrivesEvenWhenTheButtonWasHiddenMeanwhile) {
    PlayScreen s;
    s.press(1, kOnForward);
    s.forward.object().setActive(false);  // the tank's death hides the drive buttons
    // The hidden button can't be found under the finger any more, so the release has to go to the
    // button that took the press.
    s.release(1, kOnForward);
    EXPECT_THAT(s.controls.take(), ElementsAre("ForwardVoid:true", "ForwardVoid:false"));
}

struct Menu : UiFixture {
    Controls& controls = scene.createObject("Controls").addComponent<Controls>();
    UiButton& play = button("Play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 150}});
    Menu() { play.setOnClick(controls, "SetupGame"); }
};
// The button is 400 by 150 around the centre, so it covers y from 465 to 615; 900 is well below
// it.
constexpr Vec2 kOnPlay{960, 540};
constexpr Vec2 kOffPlay{960, 900};

// A click needs both ends: the press must have begun on the button and the lift must happen over
// it. What the finger did in between doesn't matter, but a cancel ends the press without a click.
TEST(ClickButton, ClicksWhenAPressIsLiftedOverIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<PointerPhase, Vec2>> events;
        bool clicks;
    };
    const Case cases[] = {
        {"press and lift",
         {{PointerPhase::Press, kOnPlay}, {PointerPhase::Release, kOnPlay}},
         true},
        {"lifted elsewhere",
         {{PointerPhase::Press, kOnPlay},
          {PointerPhase::Drag, kOffPlay},
          {PointerPhase::Release, kOffPlay}},
         false},
        {"off and back on",
         {{PointerPhase::Press, kOnPlay},
          {PointerPhase::Drag, kOffPlay},
          {PointerPhase::Drag, kOnPlay},
          {PointerPhase::Release, kOnPlay}},
         true},
        {"cancelled", {{PointerPhase::Press, kOnPlay}, {PointerPhase::Cancel, kOnPlay}}, false},
        {"pressed elsewhere, lifted on it",
         {{PointerPhase::Press, kOffPlay}, {PointerPhase::Release, kOnPlay}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new menu for every case, so that no press or recorded call carries over to the next.
        Menu m;
        for (const auto& [phase, at] : c.events)
            m.ui.handlePointer(0, phase, at);
        EXPECT_EQ(m.controls.take().size(), c.clicks ? 1u : 0u);
        EXPECT_FALSE(m.play.pressed());
    }
}

// The flag counts at both ends of a click, unlike with a hold: the first half has it off at the
// press, the second turns it off before the lift. One check at the end covers both.
TEST(ClickButton, NotInteractableNeverClicks) {
    Menu m;
    m.play.interactable = false;
    m.press(0, kOnPlay);
    EXPECT_FALSE(m.play.pressed());
    m.release(0, kOnPlay);
    m.play.interactable = true;
    m.press(0, kOnPlay);
    m.play.interactable = false;  // turned off while held down
    m.release(0, kOnPlay);
    EXPECT_THAT(m.controls.take(), IsEmpty());
}

TEST(ClickButton, TintFollowsTheButtonsState) {
    Menu m;
    EXPECT_EQ(m.play.tint(), m.play.normalColor);
    m.press(0, kOnPlay);
    EXPECT_EQ(m.play.tint(), m.play.pressedColor);
    m.drag(0, kOffPlay);
    EXPECT_EQ(m.play.tint(), m.play.normalColor);
    m.drag(0, kOnPlay);
    EXPECT_EQ(m.play.tint(), m.play.pressedColor);
    // The finger is still down on the button here, so this also shows that the disabled colour
    // wins over the pressed one.
    m.play.interactable = false;
    EXPECT_EQ(m.play.tint(), m.play.disabledColor);
}

// Sets a field through the registry, the way the scene loader does.
template <class T>
void setField(Component& c, const std::string& name, const T& value) {
    // The address comes back untyped, so T must be exactly the field's own type; that is why
    // callers wrap their values in std::string or Ref<Component>. A missing field ends this
    // helper, not the test that called it.
    const FieldInfo* f = c.componentClass()->field(name);
    ASSERT_NE(f, nullptr) << name;
    *static_cast<T*>(f->address(c)) = value;
}

// The argument is kept as text and converted to what the method takes: "1.5" reaches SetZoom as a
// float and is recorded as 1.500000, while "Tank 2" stays whole, space included. An empty argument
// suits a method that takes none.
TEST(ButtonWiring, RegistryFieldsAloneWireAMethodWithItsFixedArgument) {
    struct Case {
        const char* method;
        const char* argument;
        const char* call;
    };
    const Case cases[] = {
        {"SelectMap", "2", "SelectMap:2"},
        {"SelectMap", "-1", "SelectMap:-1"},
        {"SetupGame", "", "SetupGame"},
        {"SetZoom", "1.5", "SetZoom:1.500000"},
        {"SetName", "Tank 2", "SetName:Tank 2"},
        {"storePanelOpen", "false", "storePanelOpen:false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + std::string("(") + c.argument + ")");
        Menu m;
        // Menu has already wired SetupGame in code; clearing it leaves the registry fields as the
        // sole source of the action.
        m.play.onClickTarget.reset();
        m.play.onClickMethod.clear();
        UiButton& b = m.play;
        setField(b, "onClickTarget", Ref<Component>(m.controls));
        setField(b, "onClickMethod", std::string(c.method));
        setField(b, "onClickArgument", std::string(c.argument));
        EXPECT_THAT(b.wiringProblems(), IsEmpty());
        m.press(0, kOnPlay);
        m.release(0, kOnPlay);
        EXPECT_THAT(m.controls.take(), ElementsAre(c.call));
    }
}

// A hold supplies the bool itself, true or false, so its method must take one. For a click the
// text must convert completely: "1.5" is no int, and neither is an empty string.
TEST(ButtonWiring, BrokenWiringIsNamedAndAClickDoesNothingButSaySo) {
    struct Case {
        const char* method;
        const char* argument;
        bool hold;
        const char* problem;
    };
    const Case cases[] = {
        {"SetupGam", "", false, "Controls.SetupGam: no such method is registered"},
        {"SelectMap", "two", false, "argument 'two' is not a valid int"},
        {"SelectMap", "", false, "argument '' is not a valid int"},
        {"SelectMap", "1.5", false, "argument '1.5' is not a valid int"},
        {"SetZoom", "fast", false, "argument 'fast' is not a valid float"},
        {"storePanelOpen", "yes", false, "argument 'yes' is not a valid bool"},
        {"SetupGame", "1", false, "takes no argument, but '1' is given"},
        {"SetupGame", "", true, "a hold action needs a method taking a bool"},
        {"SelectMap", "", true, "a hold action needs a method taking a bool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + std::string("(") + c.argument + ")");
        Menu m;
        // In the hold cases Menu's own click action would otherwise remain, and its SetupGame call
        // would spoil the check that nothing was called.
        m.play.onClickMethod.clear();
        m.play.onClickTarget.reset();
        if (c.hold) {
            m.play.setOnHold(m.controls, c.method);
        } else {
            m.play.setOnClick(m.controls, c.method, c.argument);
        }
        const std::vector<std::string> problems = m.play.wiringProblems();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_THAT(problems[0], HasSubstr("button 'Play', "));
        EXPECT_THAT(problems[0], HasSubstr(c.problem));
        EXPECT_EQ(m.play.componentClass()->check(m.play), problems) << "what the loader reports";

        // Capturing starts after the wiring, so the message found below must come from using the
        // button.
        LogCapture log;
        m.press(0, kOnPlay);
        m.release(0, kOnPlay);
        EXPECT_THAT(m.controls.take(), IsEmpty());
        EXPECT_TRUE(log.contains(c.problem));
    }
}

TEST(ButtonWiring, ActionOnARemovedComponentIsReportedNotFollowed) {
    Menu m;
    m.scene.destroy(m.controls.object());
    m.scene.step(0.01);
    // The controls are gone by now, so the test judges by the reported problem and the log and no
    // longer calls take(). The log still names the method, with "(no target)" in place of the
    // component.
    EXPECT_THAT(m.play.wiringProblems(), ElementsAre(HasSubstr("the target component is missing")));
    LogCapture log;
    m.press(0, kOnPlay);
    m.release(0, kOnPlay);
    EXPECT_TRUE(log.contains("button 'Play', onClick: (no target).SetupGame"));
}

// Having no action at all is not a mistake, unlike having one that can't be called.
TEST(ButtonWiring, UnwiredButtonIsQuiet) {
    UiFixture f;
    UiButton& b = f.button("Decor", testing::stretchAll());
    EXPECT_THAT(b.wiringProblems(), IsEmpty());
    LogCapture log;
    f.press(0, {10, 10});
    f.release(0, {10, 10});
    EXPECT_TRUE(log.lines().empty());
}

TEST(ButtonWiring, TemplateCopyCallsItsOwnCopyOfTheTarget) {
    UiFixture f;
    SceneObject& original =
        f.element("Row", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 150}});
    // The original and its copy have the same placement, so the original is switched off to leave
    // the copy alone under the press.
    original.setActive(false);
    Controls& originalControls = original.addComponent<Controls>();
    original.addComponent<UiButton>().setOnClick(originalControls, "SelectMap", "1");

    // The button's target lies inside the copied object, so the copy's button must point at the
    // copied Controls. If the reference were carried over as it was, the call would turn up in
    // originalControls.
    SceneObject& copy = f.scene.instantiate(original, &f.canvas);
    copy.setActive(true);
    f.press(0, kOnPlay);
    f.release(0, kOnPlay);
    EXPECT_THAT(copy.getComponent<Controls>()->take(), ElementsAre("SelectMap:1"));
    EXPECT_THAT(originalControls.take(), IsEmpty());
}

}  // namespace
}  // namespace tb
