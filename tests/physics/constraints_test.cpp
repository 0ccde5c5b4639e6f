// Frozen axes: a constrained body neither moves along nor turns about them, whatever pushes it.
#include <gmock/gmock.h>

#include "tests/physics/physics_fixture.hpp"

namespace tb::testing {
namespace {

// Pushes, spins and hits bodies whose position or rotation axes are frozen, and checks that frozen
// axes stay still while free ones clearly move. The first test goes through a table of constraint
// sets with one and the same push, the second lets a moving ball hit a fully frozen body, and the
// third freezes a body already in motion. Gravity is on only in the first, where the fall itself
// tests the height.
class Constrained : public PhysicsTest {};

TEST_F(Constrained, FrozenAxesHoldAgainstGravityPushesAndTurns) {
    struct Case {
        const char* name;
        Constraints frozen;
    };
    const Case cases[] = {
        {"nothing", Constraints::none()},
        {"height", {false, true, false, false, false, false}},
        {"position", Constraints::position()},
        {"heading", {false, false, false, false, true, false}},
        {"rotation", Constraints::rotation()},
        {"all", Constraints::all()},
    };
    for (const Case& c : cases) {
        SceneObject& o = object("crate", Vec3(0, 5, 0));
        box(o);
        RigidBody& b = body(o);
        b.setConstraints(c.frozen);
        steps(1);
        // A push to the side, off the centre, so it also turns about y and z.
        b.addForceAtPosition(Vec3(2, 0, 0), Vec3(0, 5.3f, 0.3f), ForceMode::Impulse);
        steps(25);
        const Vec3 p = o.transform().position();
        const Vec3 w = b.angularVelocity();
        // Frozen is exactly still; free moves clearly.
        const auto expectFrozen = [&](float change, bool frozen, const char* axis) {
            if (frozen)
                EXPECT_LT(std::fabs(change), 1e-5f) << c.name << ": " << axis;
            else
                EXPECT_GT(std::fabs(change), 1e-2f) << c.name << ": " << axis;
        };
        // The expected outcome is read from the same flags that were given to the body, so a new
        // row in the table needs no further values. The crate started at (0, 5, 0), hence the 5
        // taken off the height.
        expectFrozen(p.x, c.frozen.positionX, "moves along x");
        expectFrozen(p.y - 5, c.frozen.positionY, "falls");
        expectFrozen(w.y, c.frozen.rotationY, "turns about y");
        expectFrozen(w.z, c.frozen.rotationZ, "turns about z");
        EXPECT_NEAR(p.z, 0.0f, 1e-4f) << c.name << ": nothing pushes along z";
        EXPECT_NEAR(w.x, 0.0f, 1e-4f) << c.name << ": nothing turns it about x";
        scene.destroy(o);
        steps(1);
    }
}

TEST_F(Constrained, AFullyFrozenBodyIsNotMovedByABodyHittingIt) {
    SceneObject& tower = object("tower", Vec3(0, 0, 0));
    box(tower);
    RigidBody& t = body(tower, 1, false);
    // With equal masses a free tower would be knocked away. The ball touches it with its centre at
    // z = -0.8, after about 11 of the 30 steps.
    t.setConstraints(Constraints::all());
    SceneObject& ball = object("ball", Vec3(0, 0, -3));
    sphere(ball, 0.3f);
    body(ball, 1, false).setVelocity(Vec3(0, 0, 10));
    steps(30);
    EXPECT_NEAR(glm::length(tower.transform().position()), 0.0f, 1e-5f);
    EXPECT_LT(ball.transform().position().z, -0.7f) << "bounced off";
}

TEST_F(Constrained, FreezingStopsMotionOnThoseAxesAtOnce) {
    SceneObject& o = object("bullet");
    sphere(o, 0.1f);
    RigidBody& b = body(o, 1, false);
    b.setVelocity(Vec3(1, 2, 3));
    b.setAngularVelocity(Vec3(1, 1, 1));
    steps(1);
    b.setConstraints(Constraints::all());
    // Read before any further step: setConstraints() itself has to clear the speeds. The five
    // steps below then show that nothing left over moves the body.
    EXPECT_NEAR(glm::length(b.velocity()), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(b.angularVelocity()), 0.0f, 1e-6f);
    const Vec3 at = o.transform().position();
    steps(5);
    EXPECT_NEAR(glm::length(o.transform().position() - at), 0.0f, 1e-6f);
}

}  // namespace
}  // namespace tb::testing
