// The on-screen joystick and the hold-to-drive buttons, pressed through the UI's pointer
// routing, with several fingers at once.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/flow/userdata.hpp"
#include "game/vehicles/CameraScript.hpp"
#include "game/vehicles/SimpleJoystick.hpp"
#include "tests/game/support/vehicles_fixtures.hpp"

namespace game::testing {
namespace {

using tb::PointerPhase;

// Window pixels (y down) of the controls in controls.json on a 1920 x 1080 window.
constexpr tb::Vec2 kJoystickCentre{300, 780};
// The buttons form a cross. Window y grows downwards, so forward at 680 is above back at 930, and
// left and right share the height halfway between, 805.
constexpr tb::Vec2 kForwardButton{1620, 680};
constexpr tb::Vec2 kBackButton{1620, 930};
constexpr tb::Vec2 kLeftButton{1470, 805};
constexpr tb::Vec2 kRightButton{1770, 805};

class PlayControls : public ::testing::Test {
protected:
    // RunTank has to be set because the buttons act on the vehicle the rig follows. The half
    // second lets the tank come to rest on the ground, so that falling is not mistaken for
    // driving.
    PlayControls() : tank(loaded(world)) {
        world.addGround(0.0f);
        tank.script.tankSpeed = 5.0f;
        tank.script.joystick = &joystick();
        rig().RunTank = &tank.object;
        world.run(0.5);
    }
    // Both scenes are loaded before `tank` is built from the world, since this runs in the
    // initialiser list.
    static VehicleWorld& loaded(VehicleWorld& w) {
        w.load("tank.json");
        w.load("controls.json");
        return w;
    }

    SimpleJoystick& joystick() { return world.component<SimpleJoystick>("JoystickBG"); }
    tb::UiRect& knob() { return world.component<tb::UiRect>("Knob"); }
    CameraScript& rig() { return world.component<CameraScript>("CameraRig"); }
    // `id` stands for one finger: its press, drags and release belong together, and different ids
    // are down at the same time. Going through the UI system means the position decides which
    // control is hit, as it does for a real touch.
    void pointer(int id, PointerPhase phase, tb::Vec2 at) {
        world.scene().system<tb::UiSystem>()->handlePointer(id, phase, at);
    }

    VehicleWorld world;
    TankParts tank;
};

TEST_F(PlayControls, JoystickFollowsTheFingerWithinItsRadius) {
    struct Case {
        tb::Vec2 offset;  // from the centre, in pixels, y down
        tb::Vec2 knob;
        tb::Vec2 input;
    };
    // The radius is 100 pixels, and the knob's y grows upwards while the window's grows downwards.
    // The offset (-120, -160) is 200 long, so it is halved to the rim, turned over to (-60, 80)
    // and divided by 100 to give (-0.6, 0.8).
    const Case cases[] = {
        {{50, -50}, {50, 50}, {0.5f, 0.5f}},
        {{0, 80}, {0, -80}, {0.0f, -0.8f}},
        {{200, 0}, {100, 0}, {1.0f, 0.0f}},  // twice the radius: on the rim
        {{-120, -160}, {-60, 80}, {-0.6f, 0.8f}},
    };
    // Has to be in place before the first drag, as the joystick logs its input while it is being
    // moved.
    tb::LogCapture log;
    pointer(1, PointerPhase::Press, kJoystickCentre);
    EXPECT_TRUE(joystick().lockCamRotate);
    // The finger is not lifted between cases, so each drag starts from where the last one ended,
    // also from beyond the rim. The result must depend on the offset alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.offset.x << ", " << c.offset.y);
        pointer(1, PointerPhase::Drag, kJoystickCentre + c.offset);
        EXPECT_NEAR(knob().anchoredPosition.x, c.knob.x, 1e-3f);
        EXPECT_NEAR(knob().anchoredPosition.y, c.knob.y, 1e-3f);
        EXPECT_NEAR(joystick().inputDir.x, c.input.x, 1e-5f);
        EXPECT_NEAR(joystick().inputDir.y, c.input.y, 1e-5f);
        EXPECT_LE(glm::length(joystick().inputDir), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(log.contains("(0.50, 0.50)"));

    // Let go away from the centre: the release position must not be taken as a last input, and
    // both the input and the knob go back to exactly zero.
    pointer(1, PointerPhase::Release, kJoystickCentre + tb::Vec2(-120, -160));
    EXPECT_FALSE(joystick().lockCamRotate);
    EXPECT_EQ(joystick().inputDir, tb::Vec2(0.0f));
    EXPECT_EQ(knob().anchoredPosition, tb::Vec2(0.0f));
}

TEST_F(PlayControls, JoystickKeepsItsLastInputUntilReleased) {
    // The press alone already counts as input, 90 of 100 pixels up giving 0.9. After it no pointer
    // event comes for 30 frames, so the value has to be held by the joystick itself.
    pointer(1, PointerPhase::Press, kJoystickCentre + tb::Vec2(0, -90));
    world.frames(30);
    EXPECT_NEAR(joystick().inputDir.y, 0.9f, 1e-5f);
}

TEST_F(PlayControls, SecondFingerOnTheJoystickNeitherTakesItNorLetsItGo) {
    pointer(1, PointerPhase::Press, kJoystickCentre + tb::Vec2(0, -90));
    // Were this finger taken, the input would become (0.9, 0), and its release would bring it to
    // zero and clear the lock. The first finger's 0.9 upwards has to outlast both.
    pointer(2, PointerPhase::Press, kJoystickCentre + tb::Vec2(90, 0));
    pointer(2, PointerPhase::Release, kJoystickCentre + tb::Vec2(90, 0));
    EXPECT_NEAR(joystick().inputDir.y, 0.9f, 1e-5f);
    EXPECT_TRUE(joystick().lockCamRotate);
}

TEST_F(PlayControls, HoldButtonsSetAndClearTheTanksFlags) {
    struct Case {
        const char* button;
        tb::Vec2 at;
        HoldFlags held;
    };
    const Case cases[] = {
        {"forward", kForwardButton, {true, false, false, false}},
        {"back", kBackButton, {false, true, false, false}},
        {"left", kLeftButton, {false, false, true, false}},
        {"right", kRightButton, {false, false, false, true}},
    };
    // All four flags are compared, so a button that also sets a neighbour's flag fails, and after
    // the release none may remain for the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        pointer(3, PointerPhase::Press, c.at);
        const HoldFlags held = tank.script.holdFlags();
        EXPECT_EQ(held.forward, c.held.forward);
        EXPECT_EQ(held.back, c.held.back);
        EXPECT_EQ(held.left, c.held.left);
        EXPECT_EQ(held.right, c.held.right);
        pointer(3, PointerPhase::Release, c.at);
        const HoldFlags let = tank.script.holdFlags();
        EXPECT_FALSE(let.forward || let.back || let.left || let.right);
    }
}

// The button and the joystick are separate sources whose motions combine. In half a second the
// speed of 5 gives 2.5 units of path and the turn rate of 60 gives 30 degrees; the chord of that
// arc is about 2.47, within the 0.1 allowed.
TEST_F(PlayControls, DriveWithOneFingerWhileTurningWithAnother) {
    const tb::Vec3 start = tank.object.transform().position();
    const float heading = headingOf(tank.object);
    pointer(1, PointerPhase::Press, kForwardButton);
    pointer(2, PointerPhase::Press, kJoystickCentre + tb::Vec2(90, 0));  // pivot right
    world.frames(30);
    const tb::Vec3 moved = tank.object.transform().position() - start;
    EXPECT_NEAR(glm::length(tb::Vec2(moved.x, moved.z)), 2.5f, 0.1f);
    EXPECT_NEAR(headingChange(heading, headingOf(tank.object)), 30.0f, 0.5f);

    // Each finger is released under its own id. The position is read straight after, so the 0.02
    // allowed is all the tank may roll on in the next half second.
    pointer(1, PointerPhase::Release, kForwardButton);
    pointer(2, PointerPhase::Release, kJoystickCentre);
    const tb::Vec3 stopped = tank.object.transform().position();
    world.frames(30);
    const tb::Vec3 after = tank.object.transform().position() - stopped;
    EXPECT_NEAR(glm::length(tb::Vec2(after.x, after.z)), 0.0f, 0.02f);
}

TEST_F(PlayControls, ButtonsDoNothingWhileTheJetIsDriven) {
    // The tank is still in the scene and active; only the rig's target has changed, and that is
    // what decides whether a press reaches it.
    rig().RunTank = &world.object("Jet");
    pointer(1, PointerPhase::Press, kForwardButton);
    EXPECT_FALSE(tank.script.holdFlags().forward);
    pointer(1, PointerPhase::Release, kForwardButton);
}

TEST_F(PlayControls, ReleaseReachesTheTankAfterItsPanelWasHidden) {
    pointer(1, PointerPhase::Press, kForwardButton);
    ASSERT_TRUE(tank.script.holdFlags().forward);
    // Hidden while the finger is down. If the release were lost with the panel, the flag would
    // stay set and the tank would drive on with no finger on the button.
    world.object("MoveButtonPanel").setActive(false);
    pointer(1, PointerPhase::Release, kForwardButton);
    EXPECT_FALSE(tank.script.holdFlags().forward);
}

TEST_F(PlayControls, ReleaseAfterSwitchingToTheJetStillStopsTheTank) {
    pointer(1, PointerPhase::Press, kForwardButton);
    // The target changes between press and release, so the release has to go to the tank that was
    // pressed for, not to the vehicle followed now. Otherwise the tank would set off by itself
    // when the player came back to it.
    rig().RunTank = &world.object("Jet");
    pointer(1, PointerPhase::Release, kForwardButton);
    rig().RunTank = &tank.object;
    EXPECT_FALSE(tank.script.holdFlags().forward);
}

TEST_F(PlayControls, HoldFlagsAreClearedAtDeathAtTheReturnAndAtEachEntry) {
    userdata& profile = world.scene().createObject("Profile").addComponent<userdata>();
    // TankRealoaded() in the third case is called on this profile, so the tank has to be among its
    // tanks.
    profile.Tanks = {&tank.object};
    const std::function<void(TankParts&)> moments[] = {
        [](TankParts& t) { t.script.TankDeath(); },
        [](TankParts& t) { t.script.TankDeathReturnMenu(); },
        [&profile](TankParts& t) {  // back in the garage, then the next level hands it out
            t.object.setActive(false);
            profile.TankRealoaded();
            t.object.setActive(true);
        },
    };
    for (const auto& moment : moments) {
        // The flags are set without any finger down, so no later release can clear them: only the
        // moment itself can. Two are set, so clearing just one is not enough.
        tank.script.SetForward(true);
        tank.script.SetLeft(true);
        moment(tank);
        const HoldFlags flags = tank.script.holdFlags();
        EXPECT_FALSE(flags.forward || flags.back || flags.left || flags.right);
    }
}

}  // namespace
}  // namespace game::testing
