// The game's own scene played from the keyboard alone and from the gamepad alone: the first
// screen, the garage, a level entered, every control of play on the tank and the jet, and the
// way back to the garage.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/log.hpp"
#include "engine/ui/ui_animator.hpp"
#include "game/controls/MenuFocus.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/userdata.hpp"
#include "game/ui/SoundController.hpp"
#include "game/vehicles/CameraScript.hpp"
#include "game/weapons/BulletForce.hpp"
#include "game/weapons/FireButtonScript.hpp"
#include "game/weapons/JetBullet.hpp"
#include "game/weapons/ReloadScript.hpp"
#include "tests/game/support/controls_fixtures.hpp"

namespace game::testing {
namespace {

using tb::GamepadAxis;
using tb::GamepadButton;
using tb::Key;

// Loads the game's real scene for each test and plays it through input events, then reads the
// effect from the components that the controls act on. The accessors look up their component at
// each call. Each test is one long session whose steps build on each other: the first screen, the
// garage, the entry into the level, then the controls of play, the jet and the way out through the
// pause menu. Moving a step can therefore break those after it.
class GameSceneControls : public ::testing::Test {
protected:
    GameSceneControls() {
        tb::log::setQuiet(true);
        world.loadGameScene();
        world.idle(3);
    }
    // The quiet setting outlives the fixture, so it is put back for tests that run later in the
    // same process.
    ~GameSceneControls() override { tb::log::setQuiet(false); }

    userdata& profile() { return world.component<userdata>("Profile"); }
    StartControllerScript& flow() {
        return world.component<StartControllerScript>("StartController");
    }
    FireButtonScript& weapons() {
        return world.component<FireButtonScript>("Canvas/GamePanel/WeaponPanel");
    }
    // This sits on the same WeaponPanel object as weapons(), as a second component.
    ReloadScript& vehicleSwitch() {
        return world.component<ReloadScript>("Canvas/GamePanel/WeaponPanel");
    }
    CameraScript& rig() { return world.component<CameraScript>("CameraRig"); }
    tb::UiButton& button(std::string_view pathInPlayControls) {
        return world.component<tb::UiButton>("Canvas/GamePanel/UtilityPanel/" +
                                             std::string(pathInPlayControls));
    }
    bool startMenuOpen() {
        return world.component<tb::UiAnimator>("Canvas/StartMenu").getBool("Open");
    }
    // Counts the active objects in the scene that carry a T, such as bullets in flight. Objects
    // that are inactive, or under an inactive parent, are left out.
    template <class T>
    int live() {
        int n = 0;
        for (const tb::SceneObject* o : world.scene().ordered())
            n += o->activeInHierarchy() && o->getComponent<T>() ? 1 : 0;
        return n;
    }
    // Dereferences activeTank, so call it once a tank has been set; the tests do so after the
    // entry into the level.
    tb::SceneObject& tank() { return *profile().activeTank; }
    float turretHeading() { return tank().findChild("Turret")->transform().localEulerAngles().y; }
    // Compares addresses, so it asks whether this very object is being driven, not one of the same
    // kind.
    bool driving(const tb::SceneObject& vehicle) { return weapons().activeTank.get() == &vehicle; }
    // Held for `seconds`, then let go.
    void hold(tb::InputEvent push, tb::InputEvent release, double seconds) {
        world.frame({push});
        // The frame with the push comes on top of this time, so the control is held slightly
        // longer than seconds.
        world.idleSeconds(seconds);
        world.frame({release});
    }
    // Call it directly after pressing Play: the sequence must already be running at that moment,
    // and 4.2 seconds later the level must be on screen. The function returns void because
    // ASSERT_TRUE needs that, and a failed assertion leaves just this helper.
    void waitForTheEntry() {
        EXPECT_TRUE(flow().InSequence()) << "Play was pressed";
        world.idleSeconds(4.2);
        ASSERT_TRUE(world.shown("Canvas/GamePanel")) << "the level is in play";
        EXPECT_EQ(world.component<MenuFocus>("MenuFocus").focus(), nullptr)
            << "in play the ring rests, the play screen's closed store and the sound toggles"
               " included";
    }

    ControlsWorld world;
};

TEST_F(GameSceneControls, TheKeyboardAlonePlays) {
    ASSERT_TRUE(startMenuOpen());
    world.tap(Key::Enter);
    EXPECT_FALSE(startMenuOpen()) << "Enter pressed the first screen's Play";
    // Gives the first screen time to go and the garage to take the focus, so that the next Enter
    // presses the garage's Play.
    world.idleSeconds(0.6);
    world.tap(Key::Enter);
    waitForTheEntry();

    // The distance to this point is measured, not a direction, so the test does not depend on
    // which way the tank faces.
    const tb::Vec3 start = tank().transform().position();
    hold(tb::KeyEvent{Key::W, true}, tb::KeyEvent{Key::W, false}, 1.0);
    EXPECT_GT(glm::distance(tank().transform().position(), start), 1.0f) << "W drives";

    const float heading = turretHeading();
    hold(tb::KeyEvent{Key::Left, true}, tb::KeyEvent{Key::Left, false}, 0.5);
    EXPECT_NE(turretHeading(), heading) << "Left turns the turret";
    // The flag must be down again after the key is released, or the turret would keep turning
    // through the steps that follow.
    EXPECT_FALSE(weapons().LeftTurn);
    world.frame({tb::KeyEvent{Key::Up, true}});
    EXPECT_TRUE(weapons().UpCan) << "Up raises the cannon";
    world.frame({tb::KeyEvent{Key::Up, false}});
    EXPECT_FALSE(weapons().UpCan);

    world.tap(Key::Space);
    EXPECT_EQ(live<BulletForce>(), 1) << "Space fires";

    // Zooming in lowers SetLimit by one and zooming out raises it. Comparing with the value read
    // here keeps the test independent of the starting zoom.
    const int zoom = rig().SetLimit;
    world.tap(Key::Plus);
    EXPECT_EQ(rig().SetLimit, zoom - 1) << "+ zooms in";
    world.frame({tb::WheelEvent{-1.0f}});
    EXPECT_EQ(rig().SetLimit, zoom) << "the wheel towards the player zooms out";

    world.tap(Key::Tab);
    // The first Tab is expected to do nothing, as the jet cannot be launched without bombs.
    EXPECT_TRUE(driving(tank())) << "no bombs, no jet";
    // The bombs are written straight into the profile instead of being bought. One drop then takes
    // the count from 2 to 1.
    profile().bombCount = 2;
    world.idle(2);
    world.tap(Key::Tab);
    tb::SceneObject& jet = *vehicleSwitch().Jet;
    EXPECT_TRUE(driving(jet)) << "Tab launches the jet";
    world.idle(2);
    world.tap(Key::B);
    EXPECT_EQ(profile().bombCount, 1) << "B drops a bomb";
    world.tap(Key::Tab);
    EXPECT_TRUE(driving(tank())) << "Tab brings the tank back";

    world.tap(Key::M);
    EXPECT_FALSE(world.component<SoundController>("Canvas/SoundSettings").musicBool);

    // The play screen's store: E opens it, the ring moves in and Space presses there, not
    // the fire button it covers; Escape closes it and leaves the back control alone.
    world.idleSeconds(3.5);
    // The check after the store only means something if the gun is ready now: a shot would clear
    // ReadyTankFire, so finding it still set shows that Space did not fire.
    ASSERT_TRUE(weapons().ReadyTankFire) << "the gun is ready again";
    world.tap(Key::E);
    world.idleSeconds(0.5);
    MenuFocus& focus = world.component<MenuFocus>("MenuFocus");
    // The ring enters the store at this button by itself; Down then moves it before Space presses.
    EXPECT_EQ(focus.focus(), &world.component<tb::UiButton>(
                                 "Canvas/GamePanel/UtilityPanel/Store/Card/MoneyReward"));
    world.tap(Key::Down);
    world.tap(Key::Space);
    EXPECT_TRUE(weapons().ReadyTankFire) << "no shot: the store covers the fire button";
    world.tap(Key::Escape);
    // Leaving the level would start a sequence, so InSequence staying false shows that this Escape
    // was used up by the store.
    EXPECT_FALSE(flow().InSequence()) << "Escape closed the store first";
    world.idleSeconds(0.5);
    EXPECT_EQ(focus.focus(), nullptr);

    // Escape pauses; the ring walks the pause menu to Garage and on to the answer's Leave.
    world.tap(Key::Escape);
    EXPECT_FALSE(flow().InSequence()) << "Escape pauses, it does not leave";
    EXPECT_EQ(focus.focus(), &button("PauseMenu/Pause/Card/ResumeButton"));
    // Two steps from Resume lead to Garage, past one button in between.
    world.tap(Key::Down);
    world.tap(Key::Down);
    EXPECT_EQ(focus.focus(), &button("PauseMenu/Pause/Card/GarageButton"));
    world.tap(Key::Space);
    world.idle(1);
    // The ring starts on Stay, so pressing Space once more would not leave the level by accident.
    EXPECT_EQ(focus.focus(), &button("PauseMenu/LeaveConfirm/Card/StayButton"));
    world.tap(Key::Down);
    EXPECT_EQ(focus.focus(), &button("PauseMenu/LeaveConfirm/Card/LeaveButton"));
    world.tap(Key::Space);
    // The way out runs through the same kind of sequence as the way in, hence the same wait of 4.2
    // seconds before the garage is looked for.
    EXPECT_TRUE(flow().InSequence()) << "Leave is the back control";
    world.idleSeconds(4.2);
    EXPECT_TRUE(world.shown("Canvas/Garage"));
}

TEST_F(GameSceneControls, TheGamepadAlonePlays) {
    world.tap(GamepadButton::Start);
    EXPECT_FALSE(startMenuOpen()) << "Start pressed the first screen's Play";
    world.idleSeconds(0.6);
    // A presses whatever button holds the ring, so the test stops here if that is not Play.
    ASSERT_EQ(world.component<MenuFocus>("MenuFocus").focus(),
              &world.component<tb::UiButton>("Canvas/Garage/PlayButton"))
        << "the ring moved on to the garage's Play by itself";
    world.tap(GamepadButton::A);
    waitForTheEntry();

    const tb::Vec3 start = tank().transform().position();
    // Negative Y is the stick pushed forward, as the device's y points down.
    hold(tb::GamepadAxisEvent{GamepadAxis::LeftY, -kFull},
         tb::GamepadAxisEvent{GamepadAxis::LeftY, 0}, 1.0);
    EXPECT_GT(glm::distance(tank().transform().position(), start), 1.0f) << "the left stick drives";

    const float heading = turretHeading();
    hold(tb::GamepadAxisEvent{GamepadAxis::RightX, kFull},
         tb::GamepadAxisEvent{GamepadAxis::RightX, 0}, 0.5);
    EXPECT_NE(turretHeading(), heading) << "the right stick turns the turret";
    world.frame({tb::GamepadAxisEvent{GamepadAxis::RightY, kFull}});
    EXPECT_TRUE(weapons().DownCan) << "the right stick pulled back lowers the cannon";
    world.frame({tb::GamepadAxisEvent{GamepadAxis::RightY, 0}});

    // Pull and release go in separate frames; the fire button is a click, so the shot comes with
    // the release.
    world.frame({tb::GamepadAxisEvent{GamepadAxis::RightTrigger, kFull}});
    world.frame({tb::GamepadAxisEvent{GamepadAxis::RightTrigger, 0}});
    EXPECT_EQ(live<BulletForce>(), 1) << "the right trigger fires";

    // The right shoulder zooms in by one and the left undoes it, which brings SetLimit back to the
    // value read here.
    const int zoom = rig().SetLimit;
    world.tap(GamepadButton::RightShoulder);
    EXPECT_EQ(rig().SetLimit, zoom - 1);
    world.tap(GamepadButton::LeftShoulder);
    EXPECT_EQ(rig().SetLimit, zoom);

    profile().bombCount = 2;
    world.idle(2);
    world.tap(GamepadButton::Y);
    EXPECT_TRUE(driving(*vehicleSwitch().Jet)) << "Y launches the jet";
    world.idle(2);
    world.frame({tb::GamepadAxisEvent{GamepadAxis::LeftTrigger, kFull}});
    world.frame({tb::GamepadAxisEvent{GamepadAxis::LeftTrigger, 0}});
    EXPECT_EQ(profile().bombCount, 1) << "the left trigger drops a bomb";
    world.tap(GamepadButton::Y);
    EXPECT_TRUE(driving(tank()));

    world.tap(GamepadButton::Start);
    EXPECT_FALSE(flow().InSequence()) << "Start pauses, it does not leave";
    MenuFocus& focus = world.component<MenuFocus>("MenuFocus");
    EXPECT_EQ(focus.focus(), &button("PauseMenu/Pause/Card/ResumeButton"));
    // The two steps down are not checked on their own; the focus on Stay below shows that A
    // pressed Garage.
    world.tap(GamepadButton::DpadDown);
    world.tap(GamepadButton::DpadDown);
    world.tap(GamepadButton::A);
    world.idle(1);
    EXPECT_EQ(focus.focus(), &button("PauseMenu/LeaveConfirm/Card/StayButton"));
    // The d-pad moves by position on the screen, so Leave is reached to the right of Stay, where
    // the keyboard test gets there with Down.
    world.tap(GamepadButton::DpadRight);
    world.tap(GamepadButton::A);
    EXPECT_TRUE(flow().InSequence()) << "Leave is the back control";
    world.idleSeconds(4.2);
    EXPECT_TRUE(world.shown("Canvas/Garage"));
}

}  // namespace
}  // namespace game::testing
