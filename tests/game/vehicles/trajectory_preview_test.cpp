// The shell and bomb arc: points, the first hit, the marker, and the two vehicles that draw it.
#include <gtest/gtest.h>

#include "engine/physics/physics_world.hpp"
#include "game/shared/soundCall.hpp"
#include "game/vehicles/JetScript.hpp"
#include "game/vehicles/TrajectoryPreview.hpp"
#include "tests/game/support/vehicles_fixtures.hpp"

namespace game::testing {
namespace {

// Checks the arc at three levels: traceArc alone, the tank that draws it with a line and a marker,
// and the jet that previews its bomb. An arc starts with the launch point, adds a point for each
// time step that stays below the total time, and ends early at the first hit on a layer in the
// mask. The vehicle fixtures load authored scenes and read the result from the line renderer, so
// they must step the world before looking. The jet tests also cover its flight and engine sound,
// which follow physics ticks and activation.
const tb::Vec3 kMuzzle{0.0f, 100.0f, 0.0f};
const tb::Vec3 kAlongX{1.0f, 0.0f, 0.0f};
// Only the target layer stops an arc; ground and scenery let it pass.
const tb::LayerMask kTargets = tb::LayerMask::of({kTargetLayer});

class Preview : public ::testing::Test {
protected:
    tb::PhysicsWorld& physics() { return *world.scene().system<tb::PhysicsWorld>(); }
    Arc trace(ArcSettings settings, tb::Vec3 forward = kAlongX) {
        return traceArc(physics(), kMuzzle, forward, settings);
    }
    VehicleWorld world;
};

TEST_F(Preview, FiftyStepsOfATenthOverFiveSecondsWithNothingToHit) {
    // The settings are launch speed, time step, total time and mask. The muzzle plus 50 steps make
    // 51 points.
    const Arc arc = trace({40.0f, 0.1f, 5.0f, kTargets});
    ASSERT_EQ(arc.points.size(), 51u);
    EXPECT_FALSE(arc.hit);
    EXPECT_EQ(arc.points.front(), kMuzzle);
    // t summed in single precision reaches just below 5 on the 50th step.
    float t = 0.0f;
    for (int i = 0; i < 50; ++i)
        t += 0.1f;
    // Guards the count above. A step is taken only while t is below the total, so if the sum
    // rounded to 5 or more, the 50th step would drop out and leave 50 points.
    ASSERT_LT(t, 5.0f);
    const tb::Vec3 gravity = physics().gravity();
    const tb::Vec3 last = kMuzzle + kAlongX * 40.0f * t + 0.5f * gravity * (t * t);
    EXPECT_NEAR(glm::length(arc.points.back() - last), 0.0f, 1e-3f);
}

TEST_F(Preview, SecondAndThirdPointsAtSpeedTwentyUnderGravityTen) {
    physics().setGravity({0.0f, -10.0f, 0.0f});
    const Arc arc = trace({20.0f, 0.1f, 5.0f, kTargets});
    ASSERT_GE(arc.points.size(), 3u);
    // At t = 0.1 the shell is 20 * 0.1 = 2 along and 0.5 * 10 * 0.01 = 0.05 down.
    EXPECT_NEAR(glm::length(arc.points[1] - (kMuzzle + tb::Vec3(2.0f, -0.05f, 0.0f))), 0, 1e-4f);
    // At t = 0.2 it is 4 along and 0.5 * 10 * 0.04 = 0.2 down.
    EXPECT_NEAR(glm::length(arc.points[2] - (kMuzzle + tb::Vec3(4.0f, -0.2f, 0.0f))), 0, 1e-4f);
}

TEST_F(Preview, MuzzleAloneWhenTheStepNeverFitsOrIsNotPositive) {
    // Stands half a unit ahead, in the way of any segment that might be traced.
    world.addBlock(kMuzzle + tb::Vec3(1.0f, 0.0f, 0.0f), tb::Vec3(1.0f), kTargetLayer);
    // The first time tried is one whole step, and it must be below the total: 5 is not below 5,
    // and 0 is not below 0. A step of 0 or less with 5 seconds to fill would never reach the end,
    // so it has to be turned away beforehand.
    const ArcSettings cases[] = {
        {40.0f, 5.0f, 5.0f, kTargets},  {40.0f, 6.0f, 5.0f, kTargets},
        {40.0f, 0.0f, 0.0f, kTargets},  {40.0f, 0.0f, 5.0f, kTargets},  // would never end
        {40.0f, -0.1f, 5.0f, kTargets},                                 // nor would this
    };
    for (const ArcSettings& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.timeStep << " over " << c.totalTime);
        const Arc arc = trace(c);
        ASSERT_EQ(arc.points.size(), 1u);
        EXPECT_EQ(arc.points[0], kMuzzle);
        EXPECT_FALSE(arc.hit);
    }
}

TEST_F(Preview, StopsAtATargetRightInFrontOfTheMuzzle) {
    world.addBlock(kMuzzle + tb::Vec3(2.0f, 0.0f, 0.0f), tb::Vec3(1.0f), kTargetLayer);
    world.frames(1);
    const Arc arc = trace({40.0f, 0.1f, 5.0f, kTargets});
    // The first step would cover 40 * 0.1 = 4 units, beyond the block's near face at 2 - 0.5 =
    // 1.5. The hit replaces the step's own end as the last point.
    ASSERT_EQ(arc.points.size(), 2u);
    ASSERT_TRUE(arc.hit);
    EXPECT_NEAR(arc.hit->x, 1.5f, 1e-3f);
    EXPECT_EQ(arc.points[1], *arc.hit);
}

TEST_F(Preview, FliesThroughLayersOutsideTheMask) {
    world.addBlock(kMuzzle + tb::Vec3(2.0f, 0.0f, 0.0f), tb::Vec3(1.0f), kSceneryLayer);
    world.frames(1);
    const Arc arc = trace({40.0f, 0.1f, 5.0f, kTargets});
    EXPECT_EQ(arc.points.size(), 51u);
    EXPECT_FALSE(arc.hit);
}

TEST_F(Preview, StepsWithNoLengthFindNothingAndGoOn) {
    physics().setGravity(tb::Vec3(0.0f));
    world.addBlock(kMuzzle, tb::Vec3(1.0f), kTargetLayer);
    world.frames(1);
    // With no speed and no gravity, each point equals the one before, so a segment has no
    // direction to search along. The muzzle sits inside a target, yet the arc must report no hit
    // and still run its full length.
    const Arc arc = trace({0.0f, 0.1f, 5.0f, kTargets});
    EXPECT_EQ(arc.points.size(), 51u);
    for (const tb::Vec3& p : arc.points)
        EXPECT_EQ(p, kMuzzle);
}

// The tank draws its shell's arc on every physics tick.
class TankPreview : public ::testing::Test {
protected:
    // As with the tank's other fixture, the scene is loaded before its parts are looked up, which
    // needs world declared above tank.
    TankPreview() : tank(loaded(world)) {}
    static VehicleWorld& loaded(VehicleWorld& w) {
        w.load("tank.json");
        w.addGround(0.0f);
        return w;
    }
    VehicleWorld world;
    TankParts tank;
};

TEST_F(TankPreview, LineAndMarkerFollowTheArc) {
    world.run(1.0);  // settled, so the muzzle stands where the last tick drew from
    EXPECT_EQ(tank.line.positionCount(), 51);  // the ground is not a target
    EXPECT_NEAR(glm::length(tank.line.positions.front() - tank.muzzle.transform().position()), 0.0f,
                1e-4f);
    EXPECT_FALSE(tank.marker.activeSelf());

    const tb::Vec3 muzzle = tank.muzzle.transform().position();
    // The wall is 1 thick and centred 10 ahead, so its near face is at 9.5. The points are the
    // muzzle, 4 and 8 units out, and the hit: four in all.
    tb::SceneObject& wall =
        world.addBlock(muzzle + tb::Vec3(0.0f, 0.0f, 10.0f), {6.0f, 6.0f, 1.0f}, kTargetLayer);
    world.frames(2);
    EXPECT_EQ(tank.line.positionCount(), 4);  // 40 units a second reach the wall at t 0.24
    EXPECT_TRUE(tank.marker.activeSelf());
    EXPECT_NEAR(tank.marker.transform().position().z, muzzle.z + 9.5f, 1e-3f);
    // The marker's up axis follows the face's normal, which points back towards the muzzle.
    EXPECT_NEAR(glm::dot(tank.marker.transform().up(), tb::Vec3(0.0f, 0.0f, -1.0f)), 1.0f, 1e-3f)
        << "the marker lies flat on the face it would hit, not cut through by it";

    // Aimed at the sky again: the marker stays where the wall put it.
    wall.setActive(false);
    // Pitched up and with the wall gone, the arc meets no target. The line returns to full length,
    // while the marker is neither moved nor hidden.
    tank.script.namlununUcu->transform().setLocalEulerAngles({-60.0f, 0.0f, 0.0f});
    world.frames(2);
    EXPECT_EQ(tank.line.positionCount(), 51);
    EXPECT_TRUE(tank.marker.activeSelf());
    EXPECT_NEAR(tank.marker.transform().position().z, muzzle.z + 9.5f, 1e-3f);
}

TEST_F(TankPreview, FrozenWhileDead) {
    // Lets the living tank draw a full line first, which must then stay as it is.
    world.frames(2);
    tank.script.TankDeath();
    tank.script.atisGucu = 0;
    world.frames(2);
    // A live tank would now draw a launch speed of 0: its first step barely leaves the muzzle.
    EXPECT_EQ(tank.line.positionCount(), 51);
    // At speed 40 the first segment is about 4 units long; a redraw at speed 0 would make it far
    // shorter than 3.
    EXPECT_GT(glm::length(tank.line.positions[1] - tank.line.positions[0]), 3.0f);
}

// The jet flies its own distance per physics tick and previews whole-second steps.
class JetFlight : public ::testing::Test {
protected:
    JetFlight() {
        world.load("tank.json");
        world.load("controls.json");
        jet = &world.object("Jet");
        script = jet->getComponent<JetScript>();
        // Activated here because the tests need the jet in use from the start.
        jet->setActive(true);
    }
    // Physics ticks so far, at 0.02 seconds each.
    double ticks() { return world.scene().clock().fixedTime() / 0.02; }
    VehicleWorld world;
    tb::SceneObject* jet = nullptr;
    JetScript* script = nullptr;
};

TEST_F(JetFlight, FliesItsSpeedEveryPhysicsTickWhateverTheFrameRate) {
    // These frame lengths give a tick every second frame, one per frame, two per frame, and an
    // uneven pattern.
    for (double frame : {0.01, 0.02, 0.04, 1.0 / 60.0}) {
        SCOPED_TRACE(frame);
        const tb::Vec3 start = jet->transform().position();
        const double before = ticks();
        world.run(1.0, frame);
        // Counted rather than assumed to be 50, since a second of uneven frames may hold a tick
        // more or less. At 2 units a tick, 50 ticks move the jet 100 units.
        const double flown = ticks() - before;
        const tb::Vec3 moved = jet->transform().position() - start;
        EXPECT_NEAR(moved.z, 2.0 * flown, 1e-2);
        EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
        EXPECT_NEAR(moved.y, 0.0f, 1e-3f);
    }
}

TEST_F(JetFlight, TurnedJetFliesItsNewWayAtTheNextTick) {
    world.frames(1, 0.02);
    // A quarter turn about y swings forward from z to x, so the next tick's 2 units must show up
    // entirely in x.
    jet->transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
    const tb::Vec3 start = jet->transform().position();
    world.frames(1, 0.02);
    const tb::Vec3 moved = jet->transform().position() - start;
    EXPECT_NEAR(moved.x, 2.0f, 1e-3f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
}

TEST_F(JetFlight, PreviewsTheBombInWholeSeconds) {
    tb::LineRenderer& line = world.component<tb::LineRenderer>("JetPreviewLine");
    world.frames(1, 0.02);
    EXPECT_EQ(line.positionCount(), 10);  // t = 1 .. 9 after the release point
    // With a total of 0 no step fits, and only the release point is left.
    script->timeStep = 0;
    script->totalTime = 0;
    world.frames(1, 0.02);
    EXPECT_EQ(line.positionCount(), 1);
}

TEST_F(JetFlight, EngineSoundRunsWhileTheJetIsInUse) {
    tb::AudioSource& engine = world.publishSound(Sound::jetForward, "jet_engine");
    // The fixture activated the jet before this sound was published, so it is switched off first
    // and the next activation can start the sound.
    jet->setActive(false);
    EXPECT_FALSE(engine.isPlaying());
    jet->setActive(true);
    EXPECT_TRUE(engine.isPlaying());
    jet->setActive(false);
    EXPECT_FALSE(engine.isPlaying());
}

}  // namespace
}  // namespace game::testing
