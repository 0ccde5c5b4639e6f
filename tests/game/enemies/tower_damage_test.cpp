// A tower taking hits: health, the log line, the bounty paid once, the death effects, the five
// knock-over impulses on its real body and its removal ten seconds after the last.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"
#include "tests/game/support/enemies_fixtures.hpp"

namespace game::testing {
namespace {

// A range whose profile has loaded, so money can be watched.
struct StartedRange : TowerRange {
    StartedRange() {
        // The balance is read only after this frame has loaded the profile; read earlier, the load
        // itself would show up in earned() as a bounty.
        frames(1);
        moneyBefore = profile.money;
    }
    int earned() const { return profile.money - moneyBefore; }
    int moneyBefore = 0;
};

TEST(TowerDamage, HealthStartsFromTheTowerKindAndEveryHitIsLogged) {
    StartedRange range;
    EXPECT_EQ(range.tower.health, TowerRange::kTotalHealth);
    EXPECT_EQ(range.tower.totalHealth, TowerRange::kTotalHealth);
    tb::LogCapture log;
    range.tower.TakeDamage(35);
    // Negative damage heals, so from 100 health the two hits leave 100 - 35 + 20 = 85.
    range.tower.TakeDamage(-20);
    EXPECT_EQ(range.tower.health, TowerRange::kTotalHealth - 35 + 20);
    EXPECT_TRUE(log.contains("damage 35"));
    EXPECT_TRUE(log.contains("damage -20"));
    EXPECT_FALSE(range.tower.deathBool);
    EXPECT_EQ(range.earned(), 0);
}

TEST(TowerDamage, TheDamageLineStaysOffTheTerminalInANormalRun) {
    StartedRange range;
    ::testing::internal::CaptureStderr();
    // Only what reaches stderr between the start of the capture and its end is searched, so the
    // hit has to fall between the two.
    range.tower.TakeDamage(35);
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("damage 35"), std::string::npos);
}

TEST(TowerDamage, AHitDownToExactlyZeroDestroysAndPaysOnce) {
    StartedRange range;
    // 60 of 100 leaves 40 and pays nothing; the next 40 lands on exactly 0, which already counts
    // as death.
    range.tower.TakeDamage(60);
    EXPECT_EQ(range.earned(), 0);
    range.tower.TakeDamage(40);
    EXPECT_EQ(range.tower.health, 0);
    EXPECT_TRUE(range.tower.deathBool);
    EXPECT_EQ(range.earned(), TowerRange::kTowerMoney);

    tb::LogCapture log;
    // A hit on a dead tower is still logged and still subtracted, taking health from 0 to -25, but
    // the bounty is not paid again.
    range.tower.TakeDamage(25);
    EXPECT_TRUE(log.contains("damage 25"));
    EXPECT_EQ(range.tower.health, -25);
    EXPECT_EQ(range.earned(), TowerRange::kTowerMoney);
}

TEST(TowerDamage, AnOverkillIsPaidLikeAnyDeath) {
    StartedRange range;
    range.tower.TakeDamage(1000);
    EXPECT_TRUE(range.tower.deathBool);
    EXPECT_EQ(range.earned(), TowerRange::kTowerMoney);
}

TEST(TowerDamage, ARaisedTowerNeedsTheExtraDamage) {
    StartedRange range;
    // Healing is not capped at the total: health goes to 150, a full 100 of damage leaves 50, and
    // only the last 50 destroys the tower.
    range.tower.TakeDamage(-50);
    range.tower.TakeDamage(TowerRange::kTotalHealth);
    EXPECT_FALSE(range.tower.deathBool);
    range.tower.TakeDamage(50);
    EXPECT_TRUE(range.tower.deathBool);
}

TEST(TowerDeath, SwitchesOnItsEffectsAndOffTheSlotsLastChild) {
    StartedRange range;
    tb::SceneObject& sign = range.object("TowerSign");
    ASSERT_TRUE(sign.activeSelf());
    range.tower.TakeDamage(TowerRange::kTotalHealth);
    for (const char* effect : {"DeathSmoke", "DeathGunFire", "DeathExplosion"})
        EXPECT_TRUE(range.object(effect).activeInHierarchy()) << effect;
    EXPECT_FALSE(sign.activeSelf());
    // Impulses do not move a kinematic body, so death has to release it before it can be knocked
    // over.
    EXPECT_FALSE(range.body.getComponent<tb::RigidBody>()->isKinematic());
}

TEST(TowerDeath, FiveImpulsesInFiveFramesKnockTheRealBodyOver) {
    StartedRange range;
    const tb::Vec3 start = range.body.transform().position();
    // Taken before the hit, because the body's own right direction turns with it as it topples.
    const tb::Vec3 right = range.body.transform().right();
    range.tower.TakeDamage(TowerRange::kTotalHealth);
    EXPECT_EQ(range.tower.pulseCount(), 1);  // the first in the frame of death
    for (int frame = 2; frame <= 5; ++frame) {
        range.frames(1);
        EXPECT_EQ(range.tower.pulseCount(), frame);
    }
    // A further second shows that the count stops at five and gives the body time to travel.
    range.run(1.0);
    EXPECT_EQ(range.tower.pulseCount(), 5);
    const tb::Vec3 moved = range.body.transform().position() - start;
    // Thrown sideways along its right direction and up off its foundation.
    EXPECT_GT(glm::dot(moved, right), 0.3f);
    EXPECT_GT(glm::length(moved), 0.5f);
}

TEST(TowerDeath, TheBodyIsRemovedTenSecondsAfterTheFifthImpulseAndTheSlotStays) {
    StartedRange range;
    range.tower.TakeDamage(TowerRange::kTotalHealth);
    // TakeDamage gives the first impulse itself, so four frames complete the five and the ten
    // seconds count from here: still there at 9.9, gone by 10.1.
    range.frames(4);
    ASSERT_EQ(range.tower.pulseCount(), 5);
    // These handles turn false once their object is destroyed, so the removal can be checked
    // without touching the object.
    tb::Ref<tb::SceneObject> body(range.body);
    tb::Ref<tb::SceneObject> gun(range.gun.object());
    range.run(9.9);
    EXPECT_TRUE(body);
    range.run(0.2);
    EXPECT_FALSE(body);
    EXPECT_FALSE(gun);
    tb::Ref<tb::SceneObject> slot(range.slot);
    EXPECT_TRUE(slot);
    EXPECT_EQ(range.slot.childCount(), 1u);  // the switched-off last child stays
    EXPECT_EQ(range.earned(), TowerRange::kTowerMoney);
}

}  // namespace
}  // namespace game::testing
