// The game's weapon panel template from the keyboard and the gamepad: a held arrow turns the
// turret, and the fire controls fire nothing while the gun cools (three seconds, the panel's
// authored two and the last) and its button is not interactable.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "game/weapons/BulletForce.hpp"
#include "game/weapons/FireButtonScript.hpp"
#include "tests/game/support/controls_fixtures.hpp"

namespace game::testing {
namespace {

class WeaponPanelKeys : public ::testing::Test {
protected:
    WeaponPanelKeys() {
        tb::log::setQuiet(true);
        world.load("weapon_panel.json");
        world.idle(2);
    }
    ~WeaponPanelKeys() override { tb::log::setQuiet(false); }

    FireButtonScript& panel() { return world.component<FireButtonScript>("WeaponPanel"); }
    // Shells in flight: copies of the shell template in play.
    int shells() {
        int n = 0;
        for (const tb::SceneObject* o : world.scene().ordered())
            n += o->activeInHierarchy() && o->getComponent<BulletForce>() ? 1 : 0;
        return n;
    }
    float turretHeading() { return world.object("Tank/Turret").transform().localEulerAngles().y; }

    ControlsWorld world;
};

TEST_F(WeaponPanelKeys, AHeldArrowTurnsTheTurretUntilItIsLetGo) {
    world.frame({tb::KeyEvent{tb::Key::Left, true}});
    EXPECT_TRUE(panel().LeftTurn);
    world.idle(10);
    EXPECT_NEAR(turretHeading(), 360.0f - 0.3f * 10, 0.31f);
    world.frame({tb::KeyEvent{tb::Key::Left, false}});
    EXPECT_FALSE(panel().LeftTurn);
    const float stopped = turretHeading();
    world.idle(5);
    EXPECT_FLOAT_EQ(turretHeading(), stopped);
}

TEST_F(WeaponPanelKeys, NothingFiresWhileTheGunCools) {
    world.tap(tb::Key::Space);
    ASSERT_EQ(shells(), 1);
    EXPECT_FALSE(world.component<tb::UiButton>("WeaponPanel/FireButton").interactable);

    world.idleSeconds(0.5);
    world.tap(tb::Key::Space);
    world.frame({tb::GamepadAxisEvent{tb::GamepadAxis::RightTrigger, 32767}});
    world.frame({tb::GamepadAxisEvent{tb::GamepadAxis::RightTrigger, 0}});
    EXPECT_EQ(shells(), 1) << "neither the key nor the trigger fires a cooling gun";

    // Held through the end of the cooldown: a push made while the button could not be
    // pressed presses nothing when it can again.
    world.frame({tb::KeyEvent{tb::Key::Space, true}});
    world.idleSeconds(3.0);
    ASSERT_TRUE(panel().ReadyTankFire);
    world.frame({tb::KeyEvent{tb::Key::Space, false}});
    EXPECT_EQ(shells(), 1);

    world.tap(tb::Key::Space);
    EXPECT_EQ(shells(), 2) << "ready again once the cooldown is over";
}

}  // namespace
}  // namespace game::testing
