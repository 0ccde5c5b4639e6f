// The vehicle switch: tank to jet and back with the camera and the weapon panel rewired, the
// reload button's picture and lock, the delayed return after the last bomb, and the switch
// staying shut while the tank is dead.
#include <gtest/gtest.h>

#include "engine/assets/generated/image.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "game/vehicles/camPointScript.hpp"
#include "tests/game/weapons/weapons_rig.hpp"

namespace game::testing {
namespace {

// These tests check that panel, camera, button and vehicles change over together when the player
// moves between tank and jet. The fixture wires a camera rig, a panel and a ReloadScript to three
// tanks and one jet, and leaves the first tank driven. Tests call ReloadButtonVoid() or drop the
// last bomb, then ask tankDriven() or jetDriven() whether every part agrees. Some effects are
// immediate, while others need ticks or the panel's delayed routine, so the ticks between steps
// are part of what is tested.
constexpr int kCameraPoints = 4;

class VehicleSwitch : public WeaponsRig {
protected:
    VehicleSwitch() {
        tb::SceneObject& rigObject = object("CamParent");
        // These two children are the rig's fixed ones. cameraPoints() subtracts them, so another
        // child added here must be counted there too.
        object("Camera", &rigObject);
        object("Second", &rigObject);
        tb::SceneObject& point = object("nullPoint", nullptr, false);
        point.addComponent<tb::SphereCollider>().setTrigger(true);
        point.addComponent<camPointScript>();
        rig = &rigObject.addComponent<CameraScript>();
        rig->nullPoint = point;
        rig->TotalPoint = kCameraPoints;
        rig->RunTank = *t.root;

        // The other two tanks are put away, so a switch that wakes the wrong one is noticed.
        for (tb::SceneObject* other : {otherTank1.root, otherTank2.root})
            other->setActive(false);
        data.activeTank = *t.root;
        data.Tanks = {*t.root, *otherTank1.root, *otherTank2.root};

        tb::SceneObject& switchObject = object("ReloadSwitch");
        sw = &switchObject.addComponent<ReloadScript>();
        sw->data = data;
        sw->Jet = *j.root;
        sw->Tank1 = *t.root;
        sw->Tank2 = *otherTank1.root;
        sw->Tank3 = *otherTank2.root;
        sw->CamParent = rigObject;
        sw->ControllerPanel = p.object();
        sw->JetImage = sprite("jet_icon");
        sw->TankImage = sprite("tank_icon");
        // The flags name the vehicle the next press loads: with the tank driven, JetLoad is true
        // and TankLoad false.
        sw->JetLoad = true;
        sw->ReloadButton = button("ReloadButton", switchObject);
        sw->FireButton = p.FireButton;
        sw->JetFireButton = p.JetFireButton;
        sw->JetReloadPos = {0, 40, -20};
        sw->JetReloadEuler = {10, 45, 0};
        sw->UIControllerPanel = object("UIControllerPanel");
        // Panel and switch refer to each other: the switch rewires the panel, and the panel can
        // ask for the return after the last bomb.
        p.reload = *sw;
        p.JetFireButton->object().setActive(false);
        j.root->setActive(false);
        // The first tick comes after all the wiring, so the scripts start with their references
        // set.
        ticks(1);
    }

    tb::Sprite sprite(const std::string& name) {
        return tb::Sprite(name, world.assets().get<tb::Image>(name));
    }
    const tb::Sprite& buttonSprite() { return sw->ReloadButton->image()->sprite; }
    // Panel, camera, flags and active objects must all agree. A half-finished switch therefore
    // satisfies neither this nor jetDriven().
    bool tankDriven() {
        return p.activeTank.get() == t.root && rig->RunTank.get() == t.root && !sw->TankLoad &&
               sw->JetLoad && t.root->activeSelf() && !j.root->activeSelf();
    }
    bool jetDriven() {
        return p.activeTank.get() == j.root && rig->RunTank.get() == j.root && sw->TankLoad &&
               !sw->JetLoad && j.root->activeSelf() && !t.root->activeSelf();
    }
    int cameraPoints() { return static_cast<int>(rig->object().childCount()) - 2; }

    // Members are initialised in the order they are declared, and that order matters here: the
    // tanks need the profile, the jet needs the bomb, and the panel needs the first tank.
    userdata& data = profile(40, 2);
    Tank t = tank(&data, nullptr, {5, 0, 7});
    Tank otherTank1 = tank(&data);
    Tank otherTank2 = tank(&data);
    tb::SceneObject& bomb = object("Bomb", nullptr, false);
    Jet j = jet(&bomb);
    FireButtonScript& p = panel(*t.root, &data, 1, 0);
    CameraScript* rig = nullptr;
    ReloadScript* sw = nullptr;
};

TEST_F(VehicleSwitch, TankToJetAndBackRewiresCameraPanelAndControls) {
    EXPECT_TRUE(sw->ReloadButton->interactable);
    EXPECT_EQ(buttonSprite(), sw->JetImage);

    sw->ReloadButtonVoid();
    EXPECT_TRUE(jetDriven());
    EXPECT_FALSE(otherTank1.root->activeSelf());
    EXPECT_FALSE(otherTank2.root->activeSelf());
    EXPECT_EQ(j.root->transform().localPosition(), sw->JetReloadPos);
    EXPECT_NEAR(glm::length(j.root->transform().localEulerAngles() - sw->JetReloadEuler), 0, 1e-3f);
    EXPECT_FALSE(p.FireButton->object().activeSelf());
    EXPECT_TRUE(p.JetFireButton->object().activeSelf());
    EXPECT_FALSE(sw->UIControllerPanel->activeSelf());
    ticks(1);
    EXPECT_EQ(buttonSprite(), sw->TankImage) << "within one physics tick";
    ticks(2);
    EXPECT_EQ(cameraPoints(), 0) << "the jet gets no camera points";

    p.FireBullet();
    EXPECT_EQ(data.bombCount, 1) << "the panel now drops bombs";
    // Moved well away, so the last check of this test can tell a jet put back at its launch place
    // from one that merely reappears where it was left.
    j.root->transform().setPosition({300, 40, 300});  // flown far away

    sw->ReloadButtonVoid();
    EXPECT_TRUE(tankDriven());
    EXPECT_FALSE(otherTank1.root->activeSelf()) << "only the profile's tank comes back";
    EXPECT_EQ(t.root->transform().position(), tb::Vec3(5, 0, 7)) << "where it was left";
    EXPECT_TRUE(p.FireButton->object().activeSelf());
    EXPECT_FALSE(p.JetFireButton->object().activeSelf());
    EXPECT_TRUE(sw->UIControllerPanel->activeSelf());
    EXPECT_EQ(buttonSprite(), sw->JetImage);
    ticks(2);
    // The jet had no points, so four here means they were built anew and exactly once.
    EXPECT_EQ(cameraPoints(), kCameraPoints) << "the tank's points are rebuilt";
    EXPECT_EQ(rig->SetLimit, kCameraPoints);

    sw->ReloadButtonVoid();
    EXPECT_EQ(j.root->transform().localPosition(), sw->JetReloadPos) << "launched from one place";
}

TEST_F(VehicleSwitch, TheJetIsOfferedOnlyWhileBombsAreInStock) {
    data.bombCount = 0;
    ticks(1);
    EXPECT_FALSE(sw->ReloadButton->interactable);
    data.bombCount = 3;  // a rewarded ad
    ticks(1);
    EXPECT_TRUE(sw->ReloadButton->interactable);
}

TEST_F(VehicleSwitch, TheLastBombReturnsThePlayerToTheTankOneSecondLater) {
    data.bombCount = 1;
    sw->ReloadButtonVoid();
    ticks(1);
    p.FireBullet();
    EXPECT_EQ(data.bombCount, 0);
    // The checks at 0.9 s and 1.1 s bracket the one-second delay.
    seconds(0.9);
    EXPECT_TRUE(jetDriven());
    seconds(0.2);
    EXPECT_TRUE(tankDriven());
    EXPECT_EQ(buttonSprite(), sw->JetImage);
    // With no bombs left the button shows the jet but stays locked.
    EXPECT_FALSE(sw->ReloadButton->interactable);
}

TEST_F(VehicleSwitch, TheDelayedReturnNeverLaunchesTheJetAgain) {
    data.bombCount = 1;
    sw->ReloadButtonVoid();
    ticks(1);
    p.FireBullet();
    seconds(0.5);
    sw->ReloadButtonVoid();  // back by hand within that second
    ASSERT_TRUE(tankDriven());
    // The return started by the last bomb falls due during this wait. If it merely toggled the
    // vehicles, it would launch the jet again, so it must do nothing when the tank is already
    // driven.
    seconds(1.0);
    EXPECT_TRUE(tankDriven()) << "still in the tank, the jet put away";
    EXPECT_EQ(data.bombCount, 0);
}

TEST_F(VehicleSwitch, AReturnCutShortByHidingThePanelHappensWhenItComesBack) {
    data.bombCount = 1;
    sw->ReloadButtonVoid();
    ticks(1);
    p.FireBullet();
    seconds(0.5);
    p.object().setActive(false);
    // Well past the moment the return was due, which shows that it is not run while the panel is
    // hidden.
    seconds(2.0);
    ASSERT_TRUE(jetDriven()) << "the panel's routine ended with it";
    p.object().setActive(true);
    // No tick after the panel is shown again, so the overdue return has to happen as part of the
    // activation.
    EXPECT_TRUE(tankDriven());
}

TEST_F(VehicleSwitch, TheSwitchStaysShutWhileTheTankIsDead) {
    t.root->setLayer(TankScript::kDeadLayer);
    ticks(1);
    EXPECT_FALSE(sw->ReloadButton->interactable) << "bombs in stock, but the tank is dead";
    // Called directly, past the locked button, so the method itself must refuse while the tank is
    // on the dead layer.
    sw->ReloadButtonVoid();
    EXPECT_TRUE(tankDriven()) << "no jet during the death sequence";
    t.root->setLayer(TankScript::kAliveLayer);
    ticks(1);
    EXPECT_TRUE(sw->ReloadButton->interactable);
}

TEST_F(VehicleSwitch, ALevelStartInTheTankPutsAwayAJetLeftFlying) {
    // Level 0 goes with the first entry of `data.Tanks`, which is `t`, the tank expected back.
    data.tankLevel = 0;
    data.CamScript = *rig;
    data.ControllerScript = p;
    data.Reload = *sw;
    sw->ReloadButtonVoid();
    ASSERT_TRUE(jetDriven());
    // The level is left from the jet; the next entry hands out the tank again.
    data.TankRealoaded();
    t.root->setActive(true);
    ticks(1);
    EXPECT_TRUE(tankDriven());
    EXPECT_TRUE(p.FireButton->object().activeSelf());
    EXPECT_FALSE(p.JetFireButton->object().activeSelf());
    EXPECT_TRUE(sw->UIControllerPanel->activeSelf());
}

// Buttons still held through a switch act on the vehicle now driven: the turret's left turn
// steers the jet, and the tank, back from the jet, drives on under the held forward button.
TEST_F(VehicleSwitch, ASwitchKeepsHoldsAndCooldowns) {
    p.FireBullet();
    p.LeftTurret(true);
    t.script->SetForward(true);
    sw->ReloadButtonVoid();
    EXPECT_TRUE(p.LeftTurn);
    EXPECT_FALSE(p.ReadyTankFire) << "the gun keeps cooling while the jet flies";
    // Read after the switch, because launching sets the jet's angles. Five ticks at 1.5 degrees
    // then turn it 7.5 to the left, from 45 to 37.5.
    const float heading = j.root->transform().localEulerAngles().y;
    ticks(5);
    EXPECT_NEAR(j.root->transform().localEulerAngles().y, heading - 7.5f, 1e-3f)
        << "the held left turn steers the jet";

    sw->ReloadButtonVoid();
    ASSERT_TRUE(tankDriven());
    EXPECT_TRUE(p.LeftTurn);
    EXPECT_TRUE(t.script->holdFlags().forward) << "still held on the tank it was pressed for";
    seconds(2.1);
    EXPECT_TRUE(p.ReadyTankFire);
}

}  // namespace
}  // namespace game::testing
