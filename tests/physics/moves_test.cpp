// Moves and teleports: the transform changes at once, the body follows at the next step.
#include <gmock/gmock.h>

#include "tests/physics/physics_fixture.hpp"

namespace tb::testing {
namespace {

// Moves bodies through movePosition(), moveRotation() and the transform, and checks the two places
// where a position shows: the transform, which changes at once, and the physics world, which
// follows at the next step. Ray casts from above tell where the world has the body. The tests also
// separate travel, which gives a kinematic body a speed, from a teleport, which does not.
class Moves : public PhysicsTest {};

bool hitsBelow(PhysicsWorld& w, float x) {
    return w.raycast(Vec3(x, 10, 0), Vec3(0, -1, 0)).has_value();
}

TEST_F(Moves, TwoMovesInOneTickAddUpAndTheBodyFollowsAtTheNextStep) {
    for (bool kinematic : {true, false}) {
        SceneObject& o = object("mover", Vec3(0, 0, 0));
        box(o);
        RigidBody& b = body(o, 1, false);
        b.setKinematic(kinematic);
        auto& hook = o.addComponent<TickHook>();
        std::vector<float> seenInTick;
        bool moved = false;
        hook.onFrameTick = [&] {
            // The hook runs in each frame, but the two moves may happen only once, or the body
            // would go on past x = 6.
            if (std::exchange(moved, true)) return;
            // The second move starts from the transform as the first one left it, so the two add
            // up to 6. If the first showed only after a step, both would end at 3.
            b.movePosition(b.transform().position() + Vec3(3, 0, 0));
            seenInTick.push_back(b.transform().position().x);
            b.movePosition(b.transform().position() + Vec3(3, 0, 0));
            seenInTick.push_back(b.transform().position().x);
        };
        steps(1);
        EXPECT_THAT(seenInTick, ::testing::ElementsAre(3.0f, 6.0f)) << kinematic;
        // The frame tick runs after the physics step of the same frame, so the world has not taken
        // up the moves yet.
        EXPECT_TRUE(hitsBelow(world, 0)) << "still where the last step left it";
        EXPECT_FALSE(hitsBelow(world, 6));
        steps(1);
        EXPECT_FALSE(hitsBelow(world, 0)) << kinematic;
        EXPECT_TRUE(hitsBelow(world, 6)) << kinematic;
        EXPECT_NEAR(b.transform().position().x, 6.0f, 1e-5f);
        scene.destroy(o);
        steps(1);
    }
}

TEST_F(Moves, AKinematicBodyMovedStepByStepPushesADynamicBody) {
    ground(0.0f);
    SceneObject& pusher = object("pusher", Vec3(-2, 0.5f, 0));
    box(pusher);
    RigidBody& k = body(pusher);
    k.setKinematic(true);
    SceneObject& crate = object("crate", Vec3(0, 0.5f, 0));
    box(crate);
    RigidBody& c = body(crate, 1);
    c.setAngularDrag(0);
    // Moves 0.1 in each physics step of 0.02 s, which is 5 m/s. The boxes start with a gap of 1 m,
    // so contact comes after about ten steps and the remaining thirty are spent pushing.
    pusher.addComponent<TickHook>().onPhysicsTick = [&] {
        k.movePosition(pusher.transform().position() + Vec3(0.1f, 0, 0));
    };
    steps(10);
    EXPECT_NEAR(k.velocity().x, 5.0f, 1e-3f) << "travelling 0.1 per step";
    steps(30);
    EXPECT_GT(crate.transform().position().x, 1.0f);
    EXPECT_GT(c.velocity().x, 1.0f);
    EXPECT_GT(crate.transform().position().x - pusher.transform().position().x, 0.95f)
        << "the crate stays ahead of the pusher, never inside it";
}

TEST_F(Moves, SettingTheTransformTeleportsWithoutPushingOrSpeed) {
    SceneObject& o = object("kinematic", Vec3(0, 0, 0));
    box(o);
    RigidBody& k = body(o);
    k.setKinematic(true);
    steps(1);
    o.transform().setPosition(Vec3(4, 0, 0));
    steps(1);
    EXPECT_TRUE(hitsBelow(world, 4));
    // Taken as travel, 4 m in one step would have been 200 m/s.
    EXPECT_NEAR(glm::length(k.velocity()), 0.0f, 1e-6f);
}

TEST_F(Moves, ADynamicBodyMovedOrTeleportedKeepsItsVelocityAndWakesUp) {
    SceneObject& o = object("ball", Vec3(0, 0, 0));
    sphere(o);
    RigidBody& b = body(o, 1, false);
    b.setDrag(0);
    steps(1);
    b.setVelocity(Vec3(0, 0, 1));
    b.movePosition(Vec3(5, 0, 0));
    steps(1);
    EXPECT_NEAR(o.transform().position().x, 5.0f, 1e-5f);
    // The step carries on from the new place with the old velocity: 1 m/s for 0.02 s adds 0.02
    // along z to the move along x.
    EXPECT_NEAR(o.transform().position().z, 0.02f, 1e-5f);
    EXPECT_NEAR(b.velocity().z, 1.0f, 1e-5f);

    b.sleep();
    o.transform().setPosition(Vec3(-5, 0, 0));
    steps(1);
    EXPECT_FALSE(b.isSleeping());
    EXPECT_NEAR(o.transform().position().x, -5.0f, 1e-5f);
}

TEST_F(Moves, MoveRotationTurnsTheBodyAndAKinematicOneSpinsOnTheWay) {
    SceneObject& o = object("turret", Vec3(0, 0, 0));
    box(o, Vec3(0.2f, 0.2f, 4));  // long along z
    RigidBody& k = body(o);
    k.setKinematic(true);
    steps(1);
    const Quat quarter = Transform::fromEuler(Vec3(0, 90, 0));
    k.moveRotation(quarter);
    EXPECT_NEAR(o.transform().eulerAngles().y, 90.0f, 1e-3f) << "at once";
    steps(1);
    // 90 degrees in one step of 0.02 s, about +y.
    EXPECT_NEAR(k.angularVelocity().y, glm::radians(90.0f) / 0.02f, 1e-2f);
    // The bar reaches 2 to each side of its centre but is only 0.2 wide. A ray 1.5 off the centre
    // therefore hits along the bar's length and misses across it.
    EXPECT_TRUE(world.raycast(Vec3(1.5f, 10, 0), Vec3(0, -1, 0)).has_value()) << "now along x";
    EXPECT_FALSE(world.raycast(Vec3(0, 10, 1.5f), Vec3(0, -1, 0)).has_value());
}

}  // namespace
}  // namespace tb::testing
