// The menu focus beyond the garage's own buttons: an ad over the game, the shared sound
// toggles, and a press that slides off or is cut by a focus loss.
#include <gtest/gtest.h>

#include "engine/ads/test_ad_screen.hpp"
#include "game/controls/MenuFocus.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/ui/SoundController.hpp"
#include "tests/game/support/controls_fixtures.hpp"

namespace game::testing {
namespace {

using tb::GamepadButton;
using tb::Key;

TEST(MenuFocus, AnAdOverTheGameTakesTheFocusAndEveryPress) {
    GarageControls g;
    // The callbacks hold these counters by reference, so they are declared before the screen and
    // outlive it.
    int corner = 0;
    int ad = 0;
    tb::TestAdScreen::Handle screen(
        g.world.scene(), {"TEST AD", "", "Skip", 0.3f, ""}, [&] { ++corner; }, [&] { ++ad; });
    g.world.tap(GamepadButton::DpadDown);
    EXPECT_EQ(g.menuFocus().focus(), screen.cornerControl()) << "the skip control, top first";

    // Enter is the key of Play itself and does not press the focus. The count of 1 after the A
    // below also shows that it did not press the skip control.
    g.world.tap(Key::Enter);
    EXPECT_FALSE(g.flow().InSequence()) << "Play lies under the ad";
    g.world.tap(GamepadButton::A);
    EXPECT_EQ(corner, 1);
    // Down moves on from the skip control to the ad, so the Space that follows raises the other
    // counter.
    g.world.tap(GamepadButton::DpadDown);
    g.world.tap(Key::Space);
    EXPECT_EQ(ad, 1) << "the keyboard presses the focus as well";
}

TEST(MenuFocus, TheSoundTogglesJoinTheFocusOnlyInTheMenus) {
    GarageControls g;
    tb::UiButton& music = g.world.component<tb::UiButton>("SoundSettings/MusicButton");
    ASSERT_TRUE(g.focusWithKeys(music));
    g.world.tap(Key::Space);
    EXPECT_FALSE(g.world.component<SoundController>("SoundSettings").musicBool);

    g.world.tap(Key::Enter);
    g.world.idleSeconds(4.1);
    ASSERT_TRUE(g.world.shown("GamePanel"));
    EXPECT_EQ(g.menuFocus().focus(), nullptr);
    // The music is already off. If Space still pressed the toggle focused last, it would turn the
    // music on again and the check below would fail.
    g.world.tap(Key::Down);
    g.world.tap(Key::Space);
    EXPECT_FALSE(g.world.component<SoundController>("SoundSettings").musicBool)
        << "in play Space is the fire key, not a press of the last focus";
}

TEST(MenuFocus, APressLetGoElsewhereOrCutByAFocusLossClicksNothing) {
    GarageControls g;
    g.world.tap(GamepadButton::DpadUp);
    ASSERT_EQ(g.menuFocus().focus(), &g.button("PlayButton"));

    // Only the push is sent, not a whole tap, so that the button stays held while the focus moves
    // away from it.
    g.world.frame({tb::GamepadButtonEvent{GamepadButton::A, true}});
    EXPECT_TRUE(g.button("PlayButton").pressed());
    g.world.tap(GamepadButton::DpadUp);
    EXPECT_FALSE(g.button("PlayButton").pressed()) << "the focus slid off";
    // The release comes after the focus has left, so it must click neither Play nor the button
    // that now has the focus.
    g.world.frame({tb::GamepadButtonEvent{GamepadButton::A, false}});

    ASSERT_TRUE(g.focusWithPad(g.button("PlayButton")));
    g.world.frame({tb::KeyEvent{Key::Space, true}});
    // These events are the game losing and regaining the input focus, not the menu focus moving.
    // No release of Space is ever sent, so the loss itself has to drop the press.
    g.world.frame({tb::FocusEvent{false}});
    g.world.frame({tb::FocusEvent{true}});
    EXPECT_FALSE(g.flow().InSequence()) << "neither press played";
    EXPECT_FALSE(g.button("PlayButton").pressed());
}

}  // namespace
}  // namespace game::testing
