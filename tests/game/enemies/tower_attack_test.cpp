// A tower's attack cycles over time: the cadence of its shots, one chain at a time however
// often sight is lost and regained, the shot that ends a chain, and the shot a waiting cycle
// fires whatever became of the vehicle meanwhile.
#include <gtest/gtest.h>

#include "tests/game/support/enemies_fixtures.hpp"

namespace game::testing {
namespace {

// Every gap between two shots is `period`, give or take a frame.
void expectSteadyCadence(const ShotLog& shots, double period) {
    for (double gap : shots.gaps())
        EXPECT_NEAR(gap, period, kFrame + 1e-6);
}

TEST(TowerCadence, OneShotEveryAttackSpeedWhileTheVehicleStaysInSight) {
    TowerRange range;
    range.placeTarget(8.0f);
    ShotLog shots(range);
    shots.run(20.0);
    // The first shot comes one AttackSpeed after the check in the first frame.
    ASSERT_FALSE(shots.times().empty());
    EXPECT_NEAR(shots.times().front(), kFrame + TowerRange::kAttackSpeed, kFrame + 1e-6);
    EXPECT_NEAR(static_cast<double>(shots.times().size()), 20.0 / TowerRange::kAttackSpeed, 1.0);
    expectSteadyCadence(shots, TowerRange::kAttackSpeed);
}

TEST(TowerCadence, BothBarrelsFireTogetherOnEveryShot) {
    TowerRange range;
    range.gun.right = true;
    range.placeTarget(8.0f);
    ShotLog shots(range);
    shots.run(2.3);
    ASSERT_GE(shots.times().size(), 6u);
    ASSERT_EQ(shots.times().size() % 2, 0u);
    for (std::size_t i = 0; i + 1 < shots.times().size(); i += 2)
        EXPECT_DOUBLE_EQ(shots.times()[i], shots.times()[i + 1]);
}

// A wall that blocks sight for a moment in every attack wait, long enough for the attack check's
// cooldown to run out before sight comes back.
class Flicker {
public:
    explicit Flicker(TowerRange& range)
        : wall_(range.addBlock(range.body.transform().position() + tb::Vec3(0, 0, 4), {6, 6, 0.5f},
                               kRangeSceneryLayer)) {
        wall_.setActive(false);
    }
    // Within each period of `period` seconds: sight for `clear`, blocked for `blocked`, clear
    // again for the rest; runs `periods` periods.
    void run(ShotLog& shots, double period, double clear, double blocked, int periods) {
        for (int i = 0; i < periods; ++i) {
            shots.run(clear);
            wall_.setActive(true);
            shots.run(blocked);
            wall_.setActive(false);
            shots.run(period - clear - blocked);
        }
    }

private:
    tb::SceneObject& wall_;
};

struct FlickerCase {
    const char* what;
    float attackSpeed;
    float fireRate;  // how often the tower checks its sight
    double period, clear, blocked;
    int periods;
    friend void PrintTo(const FlickerCase& c, std::ostream* os) { *os << c.what; }
};

class TowerFlicker : public ::testing::TestWithParam<FlickerCase> {};

TEST_P(TowerFlicker, SightComingAndGoingWithinTheWaitsKeepsOneChainAndItsCadence) {
    const FlickerCase& c = GetParam();
    TowerRange range;
    range.stats.AttackSpeed = c.attackSpeed;
    range.tower.fireRate = c.fireRate;
    range.placeTarget(8.0f);
    ShotLog shots(range);
    Flicker flicker(range);
    flicker.run(shots, c.period, c.clear, c.blocked, c.periods);
    ASSERT_GE(shots.times().size(), 9u);
    EXPECT_LE(shots.times().size(), 10u);
    expectSteadyCadence(shots, c.attackSpeed);
}

INSTANTIATE_TEST_SUITE_P(
    TowerCadence, TowerFlicker,
    ::testing::Values(
        // A long wait and a quick check: sight can come and go several times within one wait.
        FlickerCase{"lost and regained within a wait", 2.0f, 0.25f, 2.0, 0.4, 0.3, 10},
        // Three losses and regains within every three-second wait.
        FlickerCase{"repeated flicker within every wait", 3.0f, 0.1f, 1.0, 0.3, 0.3, 30}));

TEST(TowerCycle, SightLostDuringTheWaitStillFiresThatShotThenTheChainEnds) {
    TowerRange range;
    range.stats.AttackSpeed = 1.0f;
    range.placeTarget(8.0f);
    ShotLog shots(range);
    shots.run(0.3);
    ASSERT_TRUE(range.tower.attackPending());
    range.addBlock(range.body.transform().position() + tb::Vec3(0, 0, 4), {6, 6, 0.5f},
                   kRangeSceneryLayer);
    shots.run(5.0);
    EXPECT_EQ(shots.times().size(), 1u);
    EXPECT_FALSE(range.tower.attackPending());
    EXPECT_FALSE(range.tower.attackStart());
}

TEST(TowerCycle, LeavingTheAttackDistanceEndsTheChainAfterItsShot) {
    TowerRange range;
    range.stats.AttackSpeed = 1.0f;
    range.placeTarget(8.0f);
    ShotLog shots(range);
    shots.run(0.3);
    range.placeTarget(15.0f);  // still in sight, beyond the attack distance
    shots.run(5.0);
    EXPECT_EQ(shots.times().size(), 1u);
    EXPECT_FALSE(range.tower.attackPending());
}

TEST(TowerCycle, AWaitingCycleOfADyingTowerStillFiresOnceAndNoNewChainStarts) {
    TowerRange range;
    range.stats.AttackSpeed = 1.0f;
    range.placeTarget(8.0f);
    ShotLog shots(range);
    shots.run(0.3);
    range.tower.TakeDamage(TowerRange::kTotalHealth);
    shots.run(5.0);
    EXPECT_EQ(shots.times().size(), 1u);
}

struct GoneCase {
    const char* name;
    void (*leave)(TowerRange&);
};

class TowerTargetGone : public ::testing::TestWithParam<GoneCase> {};

// After a return to the garage the map copy stays active and the tank's last spot stays in
// range; a dead tank lies on layer 0. The cycle that was waiting fires its shot all the same.
TEST_P(TowerTargetGone, AWaitingCycleStillFiresItsShot) {
    TowerRange range;
    range.stats.AttackSpeed = 1.0f;
    range.placeTarget(8.0f);
    ShotLog shots(range);
    shots.run(0.3);
    ASSERT_TRUE(range.tower.attackPending());
    GetParam().leave(range);
    shots.run(0.8);
    ASSERT_EQ(shots.times().size(), 1u);
    EXPECT_NEAR(shots.times().front(), kFrame + 1.0, kFrame + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TowerTargetGone,
    ::testing::Values(GoneCase{"Deactivated", [](TowerRange& r) { r.target.setActive(false); }},
                      GoneCase{"DeadOnLayerZero", [](TowerRange& r) { r.target.setLayer(0); }},
                      GoneCase{"OnAnotherLayer",
                               [](TowerRange& r) { r.target.setLayer(kRangeLooseLayer); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing blocks the ray while the vehicle is put away, so the chain goes on within the attack
// distance; once the vehicle is back in sight the check finds that chain and starts no second.
TEST(TowerTargetGoneThenBack, OneChainGoesOnAtItsCadenceWhileTheVehicleIsAwayAndBack) {
    TowerRange range;
    range.stats.AttackSpeed = 1.0f;
    range.placeTarget(8.0f);
    ShotLog shots(range);
    shots.run(0.3);
    range.target.setActive(false);
    shots.run(3.0);
    EXPECT_EQ(shots.times().size(), 3u);
    range.target.setActive(true);
    shots.run(3.0);
    EXPECT_EQ(shots.times().size(), 6u);
    expectSteadyCadence(shots, 1.0);
}

}  // namespace
}  // namespace game::testing
