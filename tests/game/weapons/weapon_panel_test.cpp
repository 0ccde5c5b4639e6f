// The weapon panel: turret and cannon limits, jet steering and banking, hold flags, the
// direction buttons, firing and the two cooldowns.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "tests/game/weapons/weapons_rig.hpp"

namespace game::testing {
namespace {

// Shared by the tank and jet tests. Members initialise in declaration order, so the profile has to
// stay above the tank that takes its address.
class WeaponPanel : public WeaponsRig {
protected:
    // Angles are read back in the 0 to 360 range, so a raised cannon shows as just under 360: half
    // a degree up reads 359.5.
    float pitch() { return t.cannon->transform().localEulerAngles().x; }
    float heading() { return t.turret->transform().localEulerAngles().y; }

    userdata& data = profile(40, 2);
    Tank t = tank(&data);
};

// ---- turret and cannon ----

struct CannonCase {
    const char* what;
    float startPitch;
    bool up;
    bool down;
    int ticks;
    // Pitch as the transform reports it, so values between 331 and 360 mean raised and 0 means
    // level.
    float expected;
};

class CannonLimits : public WeaponPanel, public ::testing::WithParamInterface<CannonCase> {};

// The start pitch goes straight onto the transform, which lets a row begin at angles the buttons
// could not reach, such as 10 or 330. The holds go through the button handlers, which accept a
// press because the tank is on the alive layer.
TEST_P(CannonLimits, PitchAfterHeldTicks) {
    const CannonCase& c = GetParam();
    FireButtonScript& p = panel(*t.root, &data);
    t.cannon->transform().setLocalEulerAngles({c.startPitch, 0, 0});
    p.UpCannon(c.up);
    p.DownCannon(c.down);
    ticks(c.ticks);
    EXPECT_FLOAT_EQ(pitch(), c.expected) << c.what;
}

// A held button moves the cannon 0.5 degrees per tick: 58 ticks give 29 degrees, and 360 - 29 =
// 331, the upper stop. The 90-tick rows run well past a stop to show that it holds. Rows starting
// at 10, 330, 0.5 or 1 pin down what happens outside the normal travel. Test names use the row
// index because gtest accepts no spaces or punctuation there, and the descriptions have both.
INSTANTIATE_TEST_SUITE_P(
    Table, CannonLimits,
    ::testing::Values(CannonCase{"level, up one tick", 0, true, false, 1, 359.5f},
                      CannonCase{"level, up to the top in 58 ticks", 0, true, false, 58, 331},
                      CannonCase{"up stops at 331", 0, true, false, 90, 331},
                      CannonCase{"up from a reading of 345", 345, true, false, 1, 344.5f},
                      CannonCase{"up from 359.5", 359.5f, true, false, 1, 359},
                      CannonCase{"up from below level jumps to 330", 10, true, false, 1, 330},
                      CannonCase{"up from 330 stays at 330", 330, true, false, 3, 330},
                      CannonCase{"up from 0.5 does nothing", 0.5f, true, false, 5, 0.5f},
                      CannonCase{"up from exactly 1 does nothing", 1, true, false, 5, 1},
                      CannonCase{"down from the top, one tick", 331, false, true, 1, 331.5f},
                      CannonCase{"down from the top back to level", 331, false, true, 58, 0},
                      CannonCase{"down holds level", 331, false, true, 90, 0},
                      CannonCase{"down from 359.5 reads level", 359.5f, false, true, 1, 0},
                      CannonCase{"down from below level sets level", 10, false, true, 1, 0},
                      CannonCase{"down from 330 sets level", 330, false, true, 1, 0},
                      CannonCase{"both held at level stay level", 0, true, true, 10, 0},
                      CannonCase{"both held at the top climb back", 340, true, true, 4, 340}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The turret turns 0.3 degrees per tick. Ten ticks left take 0 to 357, ten with both held leave it
// there, and twenty ticks right add 6 degrees, passing through 360 to end at 3.
TEST_F(WeaponPanel, TurretTurnsBothWaysWithoutLimitAndBothHeldCancel) {
    FireButtonScript& p = panel(*t.root, &data);
    p.LeftTurret(true);
    ticks(10);
    EXPECT_NEAR(heading(), 357.0f, 1e-3f);
    p.RightTurret(true);
    ticks(10);
    EXPECT_NEAR(heading(), 357.0f, 1e-3f) << "left and right cancel";
    p.LeftTurret(false);
    ticks(20);
    EXPECT_NEAR(heading(), 3.0f, 1e-3f);
}

// The pitch is logged before the tick's step is applied: the first tick writes 0 and moves to
// 359.5, the second writes 359.5. The comparison is on whole lines, so the number format matters
// too.
TEST_F(WeaponPanel, RaisedCannonWritesItsPitchToTheLog) {
    FireButtonScript& p = panel(*t.root, &data);
    tb::LogCapture log;
    p.UpCannon(true);
    ticks(2);
    EXPECT_TRUE(std::find(log.lines().begin(), log.lines().end(), "0") != log.lines().end());
    EXPECT_TRUE(std::find(log.lines().begin(), log.lines().end(), "359.5") != log.lines().end());
}

// ---- the jet ----

class JetPanel : public WeaponPanel {
protected:
    Jet j = jet();
    float roll() { return j.root->transform().localEulerAngles().z; }
    // Overwrites all three angles, so any heading the jet had is reset to 0 along with the new
    // roll.
    void setRoll(float z) { j.root->transform().setLocalEulerAngles({0, 0, z}); }
};

// The jet handles a double hold differently from the turret: left and right do not cancel. Four
// ticks at 1.5 degrees turn it 6 degrees left, from 0 to 354, while the roll stays level.
TEST_F(JetPanel, LeftWinsWhenBothAreHeldAndTheCannonButtonsDoNothing) {
    FireButtonScript& p = panel(*j.root, &data);
    p.LeftTurret(true);
    p.RightTurret(true);
    p.UpCannon(true);
    ticks(4);
    const tb::Vec3 e = j.root->transform().localEulerAngles();
    EXPECT_NEAR(e.y, 354.0f, 1e-3f);
    EXPECT_FLOAT_EQ(e.x, 0.0f);
    EXPECT_FLOAT_EQ(e.z, 0.0f) << "both held: no banking";
    EXPECT_FLOAT_EQ(pitch(), 0.0f) << "the tank's cannon stays put";
}

TEST_F(JetPanel, RightTurnsTheJetAndBankingRunsOnItsOwnSchedule) {
    FireButtonScript& p = panel(*j.root, &data);
    p.RightTurret(true);
    seconds(1.0);
    const tb::Vec3 e = j.root->transform().localEulerAngles();
    // The tolerance is slightly more than one 1.5 degree step, so one tick more or less in the
    // second still passes.
    EXPECT_NEAR(e.y, 75.0f, 1.6f);  // 50 ticks of 1.5
    EXPECT_FLOAT_EQ(e.z, 346.0f) << "banked right as far as it goes";
}

struct BankCase {
    const char* what;
    float startRoll;
    bool left;
    bool right;
    // Number of direct banking calls, not ticks.
    int calls;
    float expected;
};

class JetBanking : public JetPanel, public ::testing::WithParamInterface<BankCase> {};

// Sets the turn flags directly and runs no frames, so the panel's own schedule cannot add banking
// steps and the roll depends on the counted calls alone.
TEST_P(JetBanking, RollAfterCalls) {
    const BankCase& c = GetParam();
    FireButtonScript& p = panel(*j.root, &data);
    setRoll(c.startRoll);
    p.LeftTurn = c.left;
    p.RightTurn = c.right;
    for (int i = 0; i < c.calls; ++i)
        p.CallTurnJet();
    EXPECT_FLOAT_EQ(roll(), c.expected) << c.what;
}

// Each effective call rolls one degree. Levelling from 346 takes 12 calls to 358; the 13th would
// reach 359 and snaps to 0. From the other side, 13 calls take 15 to 2 and the 14th sets 0. Limits
// compare whole degrees: 14.5 counts as 14 and steps to 15.5, which counts as 15 and stops.
// Likewise 345.5 counts as 345, beyond the right limit of 346, so it does not move.
INSTANTIATE_TEST_SUITE_P(
    Table, JetBanking,
    ::testing::Values(BankCase{"bank left stops at 15", 0, true, false, 30, 15},
                      BankCase{"bank right stops at 346", 0, false, true, 30, 346},
                      BankCase{"level out from 346 reaches 358", 346, false, false, 12, 358},
                      BankCase{"the call that reaches 359 sets 0", 346, false, false, 13, 0},
                      BankCase{"level out from 15 reaches 2", 15, false, false, 13, 2},
                      BankCase{"the call that reaches 1 sets 0", 15, false, false, 14, 0},
                      BankCase{"inside the last degree: exactly 0", 0.5f, false, false, 1, 0},
                      BankCase{"whole degrees decide, the angle keeps its fraction", 14.5f, true,
                               false, 3, 15.5f},
                      BankCase{"345.5 is outside the right bank", 345.5f, false, true, 3, 345.5f},
                      BankCase{"a steep roll is left alone", 30, false, false, 5, 30},
                      BankCase{"a steep roll is left alone banking", 200, true, false, 5, 200},
                      BankCase{"both held: no call", 5, true, true, 5, 5}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// With no turn flag set, a jet at roll 10 would start levelling out, so an unchanged 10 shows that
// the call skips the tank.
TEST_F(JetPanel, BankingIgnoresATank) {
    FireButtonScript& p = panel(*t.root, &data);
    t.root->transform().setLocalEulerAngles({0, 0, 10});
    p.CallTurnJet();
    EXPECT_FLOAT_EQ(t.root->transform().localEulerAngles().z, 10.0f);
}

// ---- hold flags ----

TEST_F(WeaponPanel, PressesCountOnlyWhileAVehicleIsInPlayButReleasesAlways) {
    // No frame runs in this test. The panel also drops holds by itself once it sees a dead tank,
    // and a tick here would hide whether the release handlers did the clearing.
    FireButtonScript& p = panel(*t.root, &data);
    p.UpCannon(true);
    p.LeftTurret(true);
    t.root->setLayer(TankScript::kDeadLayer);
    p.RightTurret(true);
    EXPECT_FALSE(p.RightTurn) << "a press on a dead tank is ignored";
    p.UpCannon(false);
    p.LeftTurret(false);
    EXPECT_FALSE(p.UpCan) << "a release on a dead tank still counts";
    EXPECT_FALSE(p.LeftTurn);
}

// Covers three ways a hold can meet a vehicle change. Each change is followed by a tick because
// the panel reacts to it during a frame, not at the moment the layer or vehicle is set.
TEST_F(WeaponPanel, HoldsAreDroppedAtDeathAndAtEntryButKeptAcrossASwitch) {
    Jet j = jet();
    FireButtonScript& p = panel(*t.root, &data);
    const auto holdAll = [&] {
        p.LeftTurret(true);
        p.UpCannon(true);
    };
    holdAll();
    t.root->setLayer(TankScript::kDeadLayer);
    ticks(1);
    EXPECT_FALSE(p.LeftTurn || p.UpCan) << "death";

    t.root->setLayer(TankScript::kAliveLayer);
    holdAll();
    // Both vehicles stay active and in play here, which is what sets a switch apart from leaving
    // and entering again.
    p.activeTank = *j.root;
    ticks(1);
    EXPECT_TRUE(p.LeftTurn && p.UpCan) << "switch to the jet";
    p.activeTank = *t.root;
    ticks(1);
    EXPECT_TRUE(p.LeftTurn && p.UpCan) << "and back to the tank";

    t.root->setActive(false);  // back in the garage
    // A frame runs while the tank is inactive and another after it returns, so the panel goes
    // through both states. The flags must be clear by the end of the second.
    ticks(1);
    t.root->setActive(true);
    ticks(1);
    EXPECT_FALSE(p.LeftTurn || p.UpCan) << "next entry";
    // Five ticks with a leftover up hold would raise the cannon by 2.5 degrees, so an unchanged
    // pitch proves the hold is really gone.
    const float before = pitch();
    ticks(5);
    EXPECT_FLOAT_EQ(pitch(), before) << "the cannon does not move by itself";
}

TEST_F(WeaponPanel, DirectionButtonsFollowTheVehicleWithinASecond) {
    Jet j = jet();
    FireButtonScript& p = panel(*j.root, &data);
    // The extra 0.05 s keeps the check clear of the one-second edge.
    seconds(1.05);
    EXPECT_TRUE(p.LeftButton->object().activeSelf());
    EXPECT_TRUE(p.RightButton->object().activeSelf());
    EXPECT_FALSE(p.UpButton->object().activeSelf());
    EXPECT_FALSE(p.DownButton->object().activeSelf());

    // The layer is changed before the tank becomes the active vehicle, so no frame sees it alive.
    // The buttons therefore keep the jet's arrangement until the tank returns to the alive layer.
    t.root->setLayer(TankScript::kDeadLayer);
    p.activeTank = *t.root;
    seconds(1.0);
    EXPECT_FALSE(p.UpButton->object().activeSelf()) << "another layer changes nothing";

    t.root->setLayer(TankScript::kAliveLayer);
    seconds(1.0);
    EXPECT_TRUE(p.UpButton->object().activeSelf());
    EXPECT_TRUE(p.DownButton->object().activeSelf());
}

// ---- tank gun ----

class TankGun : public WeaponsRig {
protected:
    // Runs after the members below are built. The sources must be published before a shot, since
    // the tests count shots by the play events of cannonBombSound.
    TankGun() { publishSounds(); }
    userdata& data = profile(40);
    tb::SceneObject& shell = shellTemplate(&impactTemplate(false, 0));
    Tank t = tank(&data, &shell, {0, 50, 0});  // high above anything the shell could hit
    // Counts objects active in the hierarchy, so the inactive template, which is also named Shell,
    // is left out.
    int shells() { return countNamed(scene(), "Shell"); }
};

TEST_F(TankGun, AShotCopiesTheShellUnderTheBarrelWithTheProfile) {
    FireButtonScript& p = panel(*t.root, &data);
    // Turning the turret makes the muzzle check meaningful: the offset of 1.5 along the barrel now
    // points sideways, putting the muzzle at (1.5, 51, 0) instead of (0, 51, 1.5).
    t.turret->transform().setLocalEulerAngles({0, 90, 0});
    p.FireBullet();
    ASSERT_EQ(shells(), 1);
    tb::SceneObject* copy = nullptr;
    for (tb::SceneObject* o : scene().roots()) {
        // The template is a scene root with the same name, so the active test is what tells the
        // copy from it.
        if (o->name() == "Shell" && o->activeSelf()) copy = o;
    }
    ASSERT_NE(copy, nullptr) << "the flying shell is detached from the barrel";
    EXPECT_EQ(copy->getComponent<BulletForce>()->data.get(), &data);
    const tb::Vec3 muzzle = t.cannon->transform().transformPoint({0, 0, 1.5f});
    // No frame has run since the shot, so the shell has not yet left the muzzle.
    EXPECT_NEAR(glm::length(copy->transform().position() - muzzle), 0.0f, 1e-4f);
    EXPECT_TRUE(t.fireFx->activeSelf());
    EXPECT_EQ(plays("cannonBombSound"), 1);
    EXPECT_FALSE(p.ReadyTankFire);
    EXPECT_FALSE(p.FireButton->interactable);
    EXPECT_TRUE(p.FireButtonFilled->object().activeSelf());
}

// A cooldown of 3 means ready 4 seconds after the shot. The ignored request at 0.5 s must not
// restart the count either, or the gun would still be cooling at 4.1 s.
TEST_F(TankGun, FireWhileCoolingIsIgnoredAndTheGunIsReadyAfterTheCooldownPlusOne) {
    FireButtonScript& p = panel(*t.root, &data, 3);
    p.FireBullet();
    seconds(0.5);
    p.FireBullet();
    EXPECT_EQ(plays("cannonBombSound"), 1) << "0.5 s after a shot";
    seconds(3.4);
    EXPECT_FALSE(p.ReadyTankFire) << "3.9 s after the shot";
    seconds(0.2);
    EXPECT_TRUE(p.ReadyTankFire) << "4.1 s after the shot";
    p.FireBullet();
    EXPECT_EQ(plays("cannonBombSound"), 2);
}

TEST_F(TankGun, CooldownFillCountsDownAndReArmsTheButton) {
    FireButtonScript& p = panel(*t.root, &data, 3);
    p.FireBullet();
    std::vector<float> fills;
    for (int s = 0; s < 3; ++s) {
        seconds(1.0);
        fills.push_back(p.FireButtonFilled->fillAmount());
        EXPECT_FALSE(p.FireButton->interactable);
        EXPECT_TRUE(p.FireButtonFilled->object().activeSelf());
    }
    // The fill stays full for the first second, then loses a third per second: 1, 2/3, 1/3. The
    // fourth second brings it to 0, hides the image, re-arms the button and puts the counter back
    // to 3. That first full second is why a cooldown lasts one second longer than its setting.
    EXPECT_FLOAT_EQ(fills[0], 1.0f);
    EXPECT_FLOAT_EQ(fills[1], 1.0f - 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(fills[2], 1.0f - 2.0f / 3.0f);
    seconds(1.05);
    EXPECT_FLOAT_EQ(p.FireButtonFilled->fillAmount(), 0.0f);
    EXPECT_FALSE(p.FireButtonFilled->object().activeSelf());
    EXPECT_TRUE(p.FireButton->interactable);
    EXPECT_TRUE(p.ReadyTankFire);
    EXPECT_EQ(p.tankReadyTime, 3);
}

TEST_F(TankGun, ACooldownOfZeroLastsOneSecond) {
    FireButtonScript& p = panel(*t.root, &data, 0);
    p.FireBullet();
    seconds(0.9);
    EXPECT_FALSE(p.ReadyTankFire);
    seconds(0.2);
    EXPECT_TRUE(p.ReadyTankFire);
    EXPECT_FALSE(p.FireButtonFilled->object().activeSelf());
}

TEST_F(TankGun, AMuzzleFlashThatStaysOnBlocksTheGun) {
    FireButtonScript& p = panel(*t.root, &data);
    // Keeps the flash object active after its 0.1 s run. Five seconds outlast the 4 second
    // cooldown, so the lit flash is the one thing left to hold the gun back.
    t.fireFx->getComponent<tb::FlashEffect>()->whenDone = tb::EffectEnd::Nothing;
    p.FireBullet();
    seconds(5.0);
    ASSERT_TRUE(p.ReadyTankFire);
    p.FireBullet();
    EXPECT_EQ(plays("cannonBombSound"), 1);
    EXPECT_TRUE(p.ReadyTankFire) << "a blocked request starts no cooldown";
}

TEST_F(TankGun, NothingFiresOnADeadTank) {
    FireButtonScript& p = panel(*t.root, &data);
    t.root->setLayer(TankScript::kDeadLayer);
    p.FireBullet();
    EXPECT_EQ(shells(), 0);
    EXPECT_TRUE(p.ReadyTankFire);
}

struct CutCase {
    const char* what;
    bool deactivateObject;  // otherwise only the component is switched off
};

class InterruptedCooldown : public TankGun, public ::testing::WithParamInterface<CutCase> {};

// Starts both cooldowns on one panel, cuts them off midway and expects both weapons ready on
// return. At 1.5 s the gun still needs 2.5 s and the bomb, with its default length of 2, another
// 1.5 s.
TEST_P(InterruptedCooldown, TheWeaponIsReadyWhenThePanelComesBack) {
    FireButtonScript& p = panel(*t.root, &data, 3);
    Jet j = jet();
    p.FireBullet();
    p.activeTank = *j.root;
    // This fixture's profile starts with no bombs, and an empty stock would start no jet cooldown.
    data.bombCount = 2;
    p.FireBullet();
    ASSERT_FALSE(p.ReadyTankFire);
    ASSERT_FALSE(p.ReadyJetFire);
    seconds(1.5);
    if (GetParam().deactivateObject) {
        p.object().setActive(false);
    } else {
        p.setEnabled(false);
    }
    // Longer than either cooldown has left. With the object deactivated the gun is still not ready
    // afterwards, so time alone does not finish the cooldown.
    seconds(6.0);
    if (GetParam().deactivateObject) {
        EXPECT_FALSE(p.ReadyTankFire) << "the chain ended with the panel";
        p.object().setActive(true);
    } else {
        p.setEnabled(true);
    }
    // Checked with no frame in between, so the reset has to happen as the panel is switched back
    // on.
    EXPECT_TRUE(p.ReadyTankFire) << GetParam().what;
    EXPECT_TRUE(p.FireButton->interactable);
    EXPECT_FALSE(p.FireButtonFilled->object().activeSelf());
    EXPECT_EQ(p.tankReadyTime, 3);
    EXPECT_TRUE(p.ReadyJetFire);
    EXPECT_TRUE(p.JetFireButton->interactable);
    EXPECT_FALSE(p.JetFireButtonFilled->object().activeSelf());
}

// Names follow the row order: index 0 is the object case, index 1 the component case. Reordering
// the rows would mislabel them.
INSTANTIATE_TEST_SUITE_P(Table, InterruptedCooldown,
                         ::testing::Values(CutCase{"panel object deactivated", true},
                                           CutCase{"only the component disabled", false}),
                         [](const auto& info) { return info.index ? "component" : "object"; });

// ---- bomb release ----

class BombRelease : public WeaponsRig {
protected:
    tb::SceneObject& bombTemplate() {
        tb::SceneObject& b = object("Bomb", nullptr, false);
        // Offset, turn and scale all differ from what the released copy should have, so the test
        // can tell which are taken over: the position is, while the rotation becomes 0 and the
        // scale 13.
        b.transform().setLocalPosition({0, -1, 0});
        b.transform().setLocalEulerAngles({0, 30, 0});
        b.transform().setLocalScale(tb::Vec3(0.5f));
        b.addComponent<JetBullet>();
        return b;
    }
    userdata& data = profile(40, 2);
    Jet j = jet(&bombTemplate());
    int bombs() { return countNamed(scene(), "Bomb"); }
};

TEST_F(BombRelease, ABombLeavesTheStockLevelAtTheTemplatesPlace) {
    j.root->transform().setPosition({10, 30, 5});
    FireButtonScript& p = panel(*j.root, &data);
    // Taken before firing: one unit below the jet, at (10, 29, 5).
    const tb::Vec3 release = j.bomb->transform().position();
    p.FireBullet();
    EXPECT_EQ(data.bombCount, 1);
    EXPECT_FALSE(p.ReadyJetFire);
    EXPECT_TRUE(p.JetFireButtonFilled->object().activeSelf());
    tb::SceneObject* copy = nullptr;
    for (tb::SceneObject* o : scene().roots()) {
        // The template hangs under the jet, so a root named Bomb can only be the released copy and
        // needs no active check here.
        if (o->name() == "Bomb") copy = o;
    }
    ASSERT_NE(copy, nullptr) << "the bomb falls free of the jet";
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_NEAR(glm::length(copy->transform().position() - release), 0.0f, 1e-4f);
    EXPECT_EQ(copy->transform().localScale(), tb::Vec3(13.0f));
    EXPECT_EQ(copy->transform().localEulerAngles(), tb::Vec3(0.0f));
}

// A refused release must also leave the weapon ready, so that an empty stock does not trigger a
// cooldown.
TEST_F(BombRelease, NoBombLeavesAnEmptyStock) {
    data.bombCount = 0;
    FireButtonScript& p = panel(*j.root, &data);
    p.FireBullet();
    EXPECT_EQ(data.bombCount, 0) << "the stock never goes negative";
    EXPECT_TRUE(p.ReadyJetFire);
    EXPECT_EQ(bombs(), 0);
}

// A length of 1 gives two seconds, by the same extra second as the gun. The request at 1.5 s costs
// no bomb, and the one at 2.1 s takes the stock from 1 to 0.
TEST_F(BombRelease, TheBombCooldownRunsApartFromTheGun) {
    FireButtonScript& p = panel(*j.root, &data, 3, 1);
    p.FireBullet();
    seconds(1.5);
    p.FireBullet();
    EXPECT_EQ(data.bombCount, 1) << "still cooling";
    seconds(0.6);
    EXPECT_TRUE(p.ReadyJetFire) << "length 1: ready two seconds after the release";
    EXPECT_TRUE(p.ReadyTankFire);
    p.FireBullet();
    EXPECT_EQ(data.bombCount, 0);
}

}  // namespace
}  // namespace game::testing
