// Time going wrong the way it does on a phone: a frame that took seconds (the phone woke up,
// the game was stalled) and the app paused and resumed at awkward moments. The long frame
// counts as the engine's longest frame, so physics neither explodes nor lets anything through;
// a pause saves the progress and the sequence under way carries on as if nothing happened.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/physics/terrain_collider.hpp"
#include "game/flow/SaveController.hpp"
#include "game/ui/AdsController.hpp"
#include "tests/game/support/enemies_fixtures.hpp"
#include "tests/game/support/flow_fixtures.hpp"
#include "tests/game/support/ui_fixtures.hpp"
#include "tests/game/support/vehicles_fixtures.hpp"
#include "tests/game/weapons/weapons_rig.hpp"

namespace game::testing {
namespace {

// How long the phone slept, and so how long the first frame after waking took.
constexpr double kWokenFrame = 2.0;

// The app loses focus (the game saves), the phone sleeps, focus comes back, and the next frame
// took `frame` seconds.
void pauseAndWake(GameWorld& world, double frame = kWokenFrame) {
    world.scene().broadcastPause(true);
    world.scene().broadcastPause(false);
    world.frames(1, frame);
}

bool finite(const tb::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// ---- a long frame -------------------------------------------------------------------------

class LongFrameShell : public WeaponsRig {
protected:
    LongFrameShell() { publishSounds(); }
    userdata& data = profile(40);
    tb::SceneObject& shell = shellTemplate(&impactTemplate(false, 0));
};

TEST_F(LongFrameShell, FliesOnlyTheLongestFrameAndStillHitsTheTowerBehind) {
    // 150 m/s: two seconds would carry the shell 300 m, through the tower 60 m ahead.
    Tower target = tower({0, 5, 60}, 100);
    Tank t = tank(&data, &shell, {0, 5, 0});
    panel(*t.root, &data).FireBullet();
    const double before = scene().clock().time();
    world.frames(1, kWokenFrame);
    EXPECT_NEAR(scene().clock().time() - before, tb::Clock::kMaxFrameTime, 1e-9);
    tb::SceneObject* flying = nullptr;
    for (tb::SceneObject* o : scene().roots())
        if (o->name() == "Shell" && o->activeSelf()) flying = o;
    ASSERT_NE(flying, nullptr) << "the shell is still on its way";
    EXPECT_NEAR(flying->transform().position().z, 150.0f * tb::Clock::kMaxFrameTime, 3.1f);

    world.frames(3, kWokenFrame);
    EXPECT_EQ(target.script->health, 60) << "hit once, not passed through";
    EXPECT_EQ(countNamed(scene(), "Impact"), 1);
}

TEST(LongFrameTank, OnTerrainItNeitherFallsThroughNorIsThrownOff) {
    VehicleWorld world;
    world.load("tank.json");
    TankParts tank(world);
    tb::SceneObject& ground = world.scene().createObject("Terrain");
    ground.transform().setPosition({-80, 0, -80});
    ground.addComponent<tb::TerrainCollider>().setHeights(std::vector<float>(17 * 17, 0.0f), 17, 17,
                                                          10.0f);
    // Dropped from three metres, then driven, every frame after the first a woken one.
    tank.object.transform().setPosition({0, 3.5f, 0});
    world.frames(1);
    world.holdKey(tb::Key::W, true);
    float lowest = 1e9f, highest = -1e9f;
    for (int frame = 0; frame < 30; ++frame) {
        world.frames(1, kWokenFrame);
        const tb::Vec3 p = tank.object.transform().position();
        ASSERT_TRUE(finite(p)) << "frame " << frame;
        ASSERT_TRUE(finite(tank.body.velocity())) << "frame " << frame;
        if (frame >= 5) {  // landed
            lowest = std::min(lowest, p.y);
            highest = std::max(highest, p.y);
        }
    }
    EXPECT_GT(lowest, 0.25f) << "sank into the ground";
    EXPECT_LT(highest, 1.5f) << "thrown off the ground";
    EXPECT_GT(tank.object.transform().up().y, 0.9f) << "upright";
    EXPECT_LT(glm::length(tank.body.velocity()), 50.0f);
}

// ---- pauses at awkward moments ------------------------------------------------------------

using PauseInFlow = FlowScene;

TEST_F(PauseInFlow, DuringTheEntryItSavesAndTheEntryFinishesOnce) {
    boot({{"AttackBonusLevel", 2}, {"UserMoney", 700}});
    game.flow().SetupGame();
    game.ticks(60);              // into the second of the four loading seconds
    game.profile().money = 900;  // earned since the launch
    pauseAndWake(world);
    EXPECT_EQ(world.store().getInt("UserMoney"), 900) << "the pause saved";
    EXPECT_EQ(world.store().getInt("AttackBonusLevel"), 2);
    game.seconds(4.0);
    for (const char* shown : {"GamePanel", "GameCam", "Arena", "Scout"})
        EXPECT_TRUE(game.shown(shown)) << shown;
    for (const char* hidden : {"LoadingPanel", "Garage", "MenuCam"})
        EXPECT_FALSE(game.shown(hidden)) << hidden;
    ASSERT_NE(game.mapCopy(0), nullptr);
    int copies = 0;
    for (const tb::SceneObject* root : world.scene().roots())
        copies += root->name() == "Map1" && !root->removalPending();
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(game.profile().activeTank->transform().position(), tb::Vec3(182, 0.5f, -20));
}

TEST_F(PauseInFlow, DuringTheReturnItSavesAndTheGarageComesBackOnce) {
    boot();
    game.play();
    game.flow().BackMenuVoid();
    game.ticks(100);
    pauseAndWake(world);
    game.seconds(4.0);
    for (const char* shown : {"Garage", "MenuCam", "GarageBackdrop"})
        EXPECT_TRUE(game.shown(shown)) << shown;
    for (const char* hidden : {"GamePanel", "LoadingPanel", "Scout"})
        EXPECT_FALSE(game.shown(hidden)) << hidden;
    EXPECT_TRUE(world.store().hasKey("AttackBonusLevel"));
    // The garage takes purchases again: the sequence is over.
    EXPECT_FALSE(game.flow().InSequence());
}

TEST_F(PauseInFlow, DuringATowersDeathItIsPaidCountedAndRemovedOnce) {
    boot();
    game.play();
    TowerScript& dying = game.tower(0, 0);
    tb::Ref<tb::SceneObject> body(dying.object());
    const int moneyBefore = game.profile().money;
    dying.TakeDamage(100000);
    game.ticks(2);  // in the middle of the knock-over impulses
    const int paid = game.profile().money - moneyBefore;
    EXPECT_GT(paid, 0);
    pauseAndWake(world);
    EXPECT_EQ(world.store().getInt("UserMoney"), game.profile().money) << "the bounty is saved";
    game.ticks(3);
    pauseAndWake(world);
    game.seconds(11.0);
    EXPECT_FALSE(body) << "removed after its ten seconds";
    EXPECT_EQ(game.profile().money - moneyBefore, paid) << "paid once";
    EXPECT_EQ(game.mapScript(0).deathTower, 1) << "counted once";
}

// The ads scene with the game's save beside its profile: the store's rewarded ad, watched with
// a pause in the middle.
TEST(PauseInAd, TheAdPlaysOnAndPaysItsRewardOnce) {
    MenuWorld world;
    world.boot({{"AttackBonusLevel", 0}, {"UserMoney", 100}, {"BombCount", 1}});
    auto& profile = world.component<userdata>("Profile");
    world.object("Profile").addComponent<SaveController>().data = profile;
    profile.money = 120;  // earned since the launch
    world.seconds(5.5);   // the rewarded ad has loaded
    auto& controller = world.component<AdsController>("Ads/AdsController");
    controller.CallMoneyReward();
    for (int guard = 0; !world.ads().showing() && guard < 1000; ++guard)
        world.ticks(1);
    world.ticks(1);
    ASSERT_TRUE(world.ads().showing());
    const auto watchUntil = [&](double seconds) {
        for (int guard = 0; world.ads().shownSeconds() + 1e-6 < seconds && guard < 100000; ++guard)
            world.ticks(1);
    };
    watchUntil(5);

    pauseAndWake(world);
    EXPECT_TRUE(world.ads().showing()) << "a long frame does not end the ad";
    EXPECT_LT(world.ads().shownSeconds(), 5.0 + tb::Clock::kMaxFrameTime + 0.05);
    EXPECT_EQ(world.scene().clock().timeScale(), 0.0) << "the game stays paused under the ad";
    EXPECT_EQ(world.store().getInt("UserMoney"), 120) << "the pause saved what was earned so far";

    watchUntil(15);
    ASSERT_TRUE(world.tap("__test_ad/CornerControl"));
    world.ticks(2);
    pauseAndWake(world);
    world.seconds(1.0);
    EXPECT_EQ(profile.money, 370) << "paid once";
    EXPECT_EQ(world.store().getInt("UserMoney"), 370);
    EXPECT_FALSE(controller.moneyBool);
    EXPECT_EQ(world.scene().clock().timeScale(), 1.0);
}

}  // namespace
}  // namespace game::testing
