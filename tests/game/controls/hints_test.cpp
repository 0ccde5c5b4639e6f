// The hint beside each bound control names its key while the keyboard was the last thing used,
// its gamepad input while the gamepad was, and hides on a touch or the mouse.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/controls/ControlBinding.hpp"
#include "tests/game/support/controls_fixtures.hpp"

namespace game::testing {
namespace {

struct HintCase {
    const char* button;
    const char* keyboard;  // "" : no hint
    const char* gamepad;
};

// Rows are looked up by button name, so their order does not matter. An empty text is a real
// expectation: MusicButton has to lose its "M" once the gamepad is used, not keep it.
const HintCase kHints[] = {
    {"LeftButton", "Left", "RS Left"},
    {"UpButton", "Up", "RS Up"},
    {"FireButton", "Space", "RT"},
    {"JetFireButton", "B", "LT"},
    {"ReloadButton", "Tab", "Y"},
    {"ZoomIn", "+", "RB"},
    {"ZoomOut", "-", "LB"},
    {"BackMenuButton", "Esc", "Start"},
    {"MusicButton", "M", ""},
    {"ForwardButton", "W", "LS Up"},  // names keys that drive the tank by themselves
};

class Hints : public ::testing::Test {
protected:
    // The frame after loading lets the bindings run once before a test reads them. Each test gets
    // a fresh fixture, so the last device used in one cannot leak into the next.
    Hints() {
        world.load("bindings.json");
        world.idle(1);
    }
    std::string hintOf(const char* button) {
        return world.component<ControlBinding>(std::string("Canvas/") + button).hint().text();
    }
    // The column is a pointer to a member, so one loop serves both devices: with
    // &HintCase::gamepad the FireButton row compares against "RT", with &HintCase::keyboard
    // against "Space".
    void expectHints(const char* HintCase::*column) {
        for (const HintCase& c : kHints) {
            SCOPED_TRACE(c.button);
            EXPECT_EQ(hintOf(c.button), c.*column);
        }
    }
    ControlsWorld world;
};

TEST_F(Hints, FollowTheLastDeviceUsed) {
    for (const HintCase& c : kHints)
        EXPECT_EQ(hintOf(c.button), "") << c.button << ": nothing used yet, a touch screen";

    // Q is named by no hint in the table, nor is X below, so using any input of a device is enough
    // to switch all the hints.
    world.tap(tb::Key::Q);
    expectHints(&HintCase::keyboard);

    world.tap(tb::GamepadButton::X);
    expectHints(&HintCase::gamepad);

    const tb::Vec2 corner{10, 10};
    world.frame({tb::PointerEvent{1, tb::PointerPhase::Press, corner},
                 tb::PointerEvent{1, tb::PointerPhase::Release, corner}});
    for (const HintCase& c : kHints)
        EXPECT_EQ(hintOf(c.button), "") << c.button << ": hidden on touch";

    world.frame({tb::GamepadAxisEvent{tb::GamepadAxis::RightX, 3000}});
    EXPECT_EQ(hintOf("FireButton"), "") << "a stick resting in its dead zone is not a use";
    world.frame({tb::GamepadAxisEvent{tb::GamepadAxis::RightX, 30000}});
    // The stick that moved is not what fires. Its push only makes the gamepad the last device
    // used, and the button then names its own input, RT.
    EXPECT_EQ(hintOf("FireButton"), "RT");
}

TEST_F(Hints, AreLabelsOverTheirButtonThatTakeNoPresses) {
    world.tap(tb::Key::Q);
    tb::SceneObject& hint = world.object("Canvas/FireButton/ControlHint");
    EXPECT_TRUE(hint.activeInHierarchy());
    EXPECT_EQ(hint.getComponent<tb::UiText>()->text, "Space");
    // The label lies over its button, so if its image caught presses, a finger landing on it would
    // not reach the button.
    EXPECT_FALSE(hint.getComponent<tb::UiImage>()->raycastTarget);

    // The hint is not switched off itself. Its parent is, and the frame that follows must not
    // bring it back.
    world.object("Canvas/FireButton").setActive(false);
    world.idle(1);
    EXPECT_FALSE(hint.activeInHierarchy()) << "it goes with its button";
}

TEST_F(Hints, AnAuthoredHintReplacesTheKeysName) {
    // This has to be a reference, since the test changes the component in the scene. Without the
    // authored text the hint would read "+", as in the table.
    auto& zoom = world.component<ControlBinding>("Canvas/ZoomIn");
    zoom.keyHint = "+ / wheel";
    world.tap(tb::Key::Q);
    EXPECT_EQ(hintOf("ZoomIn"), "+ / wheel");
}

}  // namespace
}  // namespace game::testing
