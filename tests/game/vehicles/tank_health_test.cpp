// The tank's health: damage against defence, the health bar, death and the return to the menu,
// and the floating money icon.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.hpp"
#include "engine/ui/ui_button.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/userdata.hpp"
#include "game/shared/soundCall.hpp"
#include "tests/game/support/vehicles_fixtures.hpp"

namespace game::testing {
namespace {

// Runs the tank through hits, death and the money icon, and compares its fields and scene objects
// with values worked out by hand. The fixture gives it the neighbours it talks to: a profile that
// supplies health and defence, a flow controller whose panels death hides, and two sounds. A test
// then sets the tank's health directly, calls a method and steps the world, since the bar, the
// delayed return and the icon need game time to advance. Random numbers come from the scene's
// generator, seeded with this value so that a run can be repeated.
constexpr std::uint64_t kSeed = 77;

// The tank with a profile and a flow controller beside it, as a level has them.
class TankHealth : public ::testing::Test {
protected:
    // The scene must be loaded before TankParts looks for its objects in it, so loading happens
    // inside the initializer, through loaded().
    TankHealth() : tank(loaded(world)) {
        tb::Scene& scene = world.scene();
        // Kept inactive: only its fields matter here, not its loading of the save.
        profile = &scene.createObject("Profile", nullptr, false).addComponent<userdata>();
        tb::SceneObject& flowObject = scene.createObject("StartController");
        flow = &flowObject.addComponent<StartControllerScript>();
        flow->data = profile;
        flow->MoveButtonPanel = &scene.createObject("MoveButtonPanel");
        flow->BombButtonPanel = &scene.createObject("BombButtonPanel");
        flow->ButtonPanel = &scene.createObject("ButtonPanel");
        flow->SetupPanel = &scene.createObject("SetupPanel", nullptr, false);
        flow->BackMenuButton = &scene.createObject("BackMenuButton").addComponent<tb::UiButton>();
        profile->StartController = flow;
        profile->Tanks = {&tank.object};
        profile->activeTank = &tank.object;
        // With defence 10, a hit of 30 counts as 20. The hit sizes in the tests below are chosen
        // around this 10.
        profile->TotalHealth = 200;
        profile->Defense = 10;
        tank.script.data = profile;
        deathSound = &world.publishSound(Sound::tankDeathSound, "tank_death");
        moneySound = &world.publishSound(Sound::moneySound, "coin");
        // The profile has to be complete before this frame, because the tank copies its full
        // health from it on the first start.
        world.frames(1);
        // Seeded after the first frame, so a number drawn during start-up cannot shift the
        // sequence the tests rely on.
        scene.random().seed(kSeed);
    }
    // Returns the world it was given so that the call can stand in the initializer of tank.
    static VehicleWorld& loaded(VehicleWorld& w) {
        w.load("tank.json");
        w.addGround(0.0f);
        return w;
    }

    // Must stay declared above tank: members are built in declaration order, and tank is built
    // from a loaded world.
    VehicleWorld world;
    TankParts tank;
    userdata* profile = nullptr;
    StartControllerScript* flow = nullptr;
    tb::AudioSource* deathSound = nullptr;
    tb::AudioSource* moneySound = nullptr;
};

TEST_F(TankHealth, FirstStartTakesTheProfilesFullHealth) {
    EXPECT_EQ(tank.script.TankHealth, 200);
    EXPECT_EQ(tank.script.TankTotalHealth, 200);
}

TEST_F(TankHealth, DamageAgainstDefence) {
    struct Case {
        const char* what;
        int health;
        int damage;
        int expected;
        bool dies;
    };
    // The effective hit is damage minus defence 10. A hit that reaches the health left is fatal
    // and health stops at 0: 15 - 20 gives 0, not -5. In the last row 0 health meets an effective
    // 0, which still counts as reaching it.
    const Case cases[] = {
        {"defence below the hit", 100, 30, 80, false},
        {"defence equal to the hit", 100, 10, 100, false},
        {"hit of 15 health for an effective 20", 15, 30, 0, true},
        {"hit of exactly the health", 20, 30, 0, true},
        {"no health left, effective 0", 0, 10, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one tank. Layer and death state are put back first, or a row that follows
        // a fatal one would start with a dead tank.
        tank.object.setLayer(TankScript::kAliveLayer);
        tank.script.TankDeathReturnMenu();
        tank.script.TankHealth = c.health;
        world.scene().random().seed(kSeed);
        tank.script.TakeADamage(c.damage);
        EXPECT_EQ(tank.script.TankHealth, c.expected);
        EXPECT_EQ(tank.script.dead(), c.dies);
        EXPECT_EQ(tank.object.layer(), c.dies ? TankScript::kDeadLayer : TankScript::kAliveLayer);
    }
}

TEST_F(TankHealth, DefenceEqualToTheHitDrawsNoRandomNumber) {
    tank.script.TakeADamage(10);
    // A fresh generator with the fixture's seed must give the same next number as the scene's. Had
    // the hit drawn one, the scene's generator would be a step ahead.
    tb::Random fresh(kSeed);
    EXPECT_EQ(world.scene().random().range(0, 1000), fresh.range(0, 1000));
}

TEST_F(TankHealth, HitThatDefenceCancelsStillTakesZeroToNine) {
    // Large enough to outlast the loop: 400 hits of at most 9 take no more than 3600. With ten
    // possible values, 400 draws leave practically no chance that one is missing, and the fixed
    // seed makes the outcome repeatable.
    tank.script.TankHealth = 100000;
    std::set<int> removed;
    for (int i = 0; i < 400; ++i) {
        const int before = tank.script.TankHealth;
        tank.script.TakeADamage(5);
        removed.insert(before - tank.script.TankHealth);
    }
    EXPECT_EQ(removed, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(TankHealth, DeathHidesTheControlsAndReturnsToTheMenuThreeSecondsLater) {
    // The hit of 100 counts as 90 against 20 health, so it is fatal.
    tank.script.TankHealth = 20;
    tank.script.TakeADamage(100);

    EXPECT_TRUE(tank.script.dead());
    EXPECT_EQ(tank.object.layer(), TankScript::kDeadLayer);
    EXPECT_TRUE(tank.deathFx.activeSelf());
    EXPECT_FALSE(flow->MoveButtonPanel->activeSelf());
    EXPECT_FALSE(flow->BombButtonPanel->activeSelf());
    EXPECT_FALSE(flow->ButtonPanel->activeSelf());
    EXPECT_FALSE(flow->BackMenuButton->interactable);
    EXPECT_TRUE(deathSound->isPlaying());

    // Stops just short of the three seconds; the 0.2 that follows carries the clock to 3.1, past
    // the return.
    world.run(2.9);
    EXPECT_TRUE(tank.script.dead());
    EXPECT_TRUE(tank.object.activeSelf());
    EXPECT_FALSE(flow->SetupPanel->activeSelf());

    world.run(0.2);
    EXPECT_FALSE(tank.script.dead());
    EXPECT_EQ(tank.object.layer(), TankScript::kAliveLayer);
    // The return ends the death but gives no health back.
    EXPECT_EQ(tank.script.TankHealth, 0);
    // The flow controller's return has begun: the tank is put away behind the loading panel.
    EXPECT_FALSE(tank.object.activeSelf());
    EXPECT_TRUE(flow->SetupPanel->activeSelf());
}

TEST_F(TankHealth, HitsDuringDeathStartNoSecondDeath) {
    tank.script.TankHealth = 5;
    tank.script.TakeADamage(100);
    // Hidden by hand, so that a second death would give itself away by showing the effect again.
    tank.deathFx.setActive(false);
    tank.script.TakeADamage(100);
    tank.script.TakeADamage(10);
    EXPECT_EQ(tank.script.TankHealth, 0);
    EXPECT_FALSE(tank.deathFx.activeSelf());
    // The one pending call is the first death's delayed return. A second death would have queued
    // another and sent the player to the menu twice.
    EXPECT_EQ(world.scene().calls().pendingCount(), 1u);
}

TEST_F(TankHealth, AfterTheReturnTheNextHitKillsAtOnce) {
    tank.script.TankHealth = 5;
    tank.script.TakeADamage(100);
    world.run(3.1);
    // The return put the tank away, so it is brought back by hand. Its health is still 0, and a
    // hit of 10 against defence 10 is an effective 0, which is enough to kill.
    tank.object.setActive(true);
    tank.script.TakeADamage(10);
    EXPECT_TRUE(tank.script.dead());
}

TEST_F(TankHealth, HealthBarShowsTheShareLeft) {
    struct Case {
        int health;
        int total;
        float scale;
        float x;
    };
    // The scale is health over total, and x is (scale - 1) / 2, which keeps the left edge of a bar
    // one unit wide in place. For 50 of 200 the scale is 0.25 and the centre -0.375; half the
    // width is 0.125, so the left edge stays at -0.5.
    const Case cases[] = {
        {50, 200, 0.25f, -0.375f}, {200, 200, 1.0f, 0.0f},
        {0, 200, 0.0f, -0.5f},     {30, 0, 0.0f, -0.5f},  // no full health to divide by: empty
        {30, -5, 0.0f, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.health << " of " << c.total);
        tank.script.TankHealth = c.health;
        tank.script.TankTotalHealth = c.total;
        world.frames(2);
        const tb::Transform& bar = tank.healthBar.transform();
        EXPECT_EQ(bar.localScale(), tb::Vec3(c.scale, 1.3f, 1.0f));
        EXPECT_NEAR(bar.localPosition().x, c.x, 1e-6f);
        EXPECT_EQ(bar.localPosition().y, 0.0f);
        EXPECT_EQ(bar.localPosition().z, -1.0f);
    }
}

TEST_F(TankHealth, FatalHitNeverReachesTheBar) {
    tank.script.TankHealth = 40;
    world.frames(2);
    tank.script.TakeADamage(100);
    world.frames(10);
    // The bar keeps the 40 of 200 it showed before the hit, although health is now 0: it is not
    // redrawn while the tank is dead.
    EXPECT_NEAR(tank.healthBar.transform().localScale().x, 0.2f, 1e-6f);
}

TEST_F(TankHealth, MoneyIconRisesAndHides) {
    tank.script.moneyAnim();
    EXPECT_TRUE(moneySound->isPlaying());
    EXPECT_TRUE(tank.moneyIcon.activeSelf());
    // The call itself takes the first step of 0.4, before a frame has passed.
    EXPECT_NEAR(tank.moneyIcon.transform().localPosition().y, 0.4f, 1e-6f);
    // These frames bring the count to 25 steps. Their single-precision sum falls just short of 10,
    // so the icon gets one more step before it hides.
    world.frames(24);
    EXPECT_TRUE(tank.moneyIcon.activeSelf());
    world.frames(1);  // the 26th step, from just below 10
    EXPECT_NEAR(tank.moneyIcon.transform().localPosition().y, 10.4f, 1e-3f);
    EXPECT_TRUE(tank.moneyIcon.activeSelf());
    world.frames(1);
    EXPECT_FALSE(tank.moneyIcon.activeSelf());
}

TEST_F(TankHealth, NoMoneyIconWhileTheTankIsPutAway) {
    tank.object.setActive(false);
    tank.script.moneyAnim();
    EXPECT_FALSE(tank.moneyIcon.activeSelf());
}

TEST_F(TankHealth, MoneyIconCutShortGoesBackToRest) {
    tank.script.moneyAnim();
    world.frames(5);
    tank.object.setActive(false);  // a switch to the jet, a return to the menu
    tank.object.setActive(true);
    // Frames after the tank is back show that the interrupted rise does not resume.
    world.frames(5);
    EXPECT_FALSE(tank.moneyIcon.activeSelf());
    EXPECT_EQ(tank.moneyIcon.transform().localPosition(), tb::Vec3(0.0f));
}

}  // namespace
}  // namespace game::testing
