// What each force mode does to a body's velocity at the next step, for bodies of several masses.
#include <gmock/gmock.h>

#include "tests/physics/physics_fixture.hpp"

namespace tb::testing {
namespace {

// Pushes and turns floating balls and compares the speed after a single step with the value worked
// out by hand. This constant has to equal the frame time that steps() passes to the scene, because
// the expected results of forces and accelerations are multiplied by it. The balls have no gravity
// and no drag unless a test turns them on, so nothing else changes the speed.
constexpr float kStep = 0.02f;

class ForceModes : public PhysicsTest {
protected:
    // A floating ball with no drag, so velocities come out exactly.
    RigidBody& ball(float mass, const Vec3& at = Vec3(0.0f)) {
        SceneObject& o = object("ball", at);
        sphere(o, 0.5f);
        RigidBody& b = body(o, mass, false);
        b.setDrag(0);
        b.setAngularDrag(0);
        return b;
    }
};

// Within single-precision rounding of the larger of the two.
void expectNear(const Vec3& actual, const Vec3& expected, const std::string& what) {
    for (int i = 0; i < 3; ++i) {
        // The tolerance grows with the expected value: 6000 m/s may be off by 0.6, while anything
        // up to 1 may be off by 0.0001.
        const float tolerance = 1e-4f * std::max(1.0f, std::fabs(expected[i]));
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << ", axis " << i;
    }
}

TEST_F(ForceModes, LinearModesGiveTheVelocityOfOneStepForEveryMass) {
    struct Mode {
        ForceMode mode;
        const char* name;
        // Lambdas without captures convert to this plain function pointer; kStep is a constant at
        // namespace scope, so they can use it without capturing.
        float (*velocity)(float input, float mass);
    };
    const Mode modes[] = {
        {ForceMode::Force, "force", [](float f, float m) { return f / m * kStep; }},
        {ForceMode::Acceleration, "acceleration", [](float a, float) { return a * kStep; }},
        {ForceMode::Impulse, "impulse", [](float j, float m) { return j / m; }},
        {ForceMode::VelocityChange, "velocity change", [](float v, float) { return v; }},
    };
    // On mass 60 the input gives 1500 / 60 * 0.02 = 0.5 as a force, 1500 * 0.02 = 30 as an
    // acceleration, 1500 / 60 = 25 as an impulse and 1500 as a velocity change. The second and the
    // last are the same for all the masses.
    const float input = 1500.0f;
    for (float mass : {0.25f, 1.0f, 4.0f, 60.0f}) {
        for (const Mode& m : modes) {
            RigidBody& b = ball(mass);
            steps(1);
            b.addForce(Vec3(0, 0, input), m.mode);
            steps(1);
            const std::string what = std::string(m.name) + " on mass " + std::to_string(mass);
            expectNear(b.velocity(), Vec3(0, 0, m.velocity(input, mass)), what);
            scene.destroy(b.object());
        }
    }
}

TEST_F(ForceModes, AngularModesGiveTheSpinOfOneStep) {
    // A solid ball of radius 0.5: moment of inertia 0.4 * m * r^2 about every axis.
    const float mass = 2.0f, inertia = 0.4f * mass * 0.25f, input = 3.0f;
    // The inertia is 0.4 * 2 * 0.25 = 0.2, so an input of 3 gives spins of 0.3, 0.06, 15 and 3
    // rad/s in this order.
    const std::pair<ForceMode, float> cases[] = {
        {ForceMode::Force, input / inertia * kStep},
        {ForceMode::Acceleration, input * kStep},
        {ForceMode::Impulse, input / inertia},
        {ForceMode::VelocityChange, input},
    };
    for (const auto& [mode, spin] : cases) {
        RigidBody& b = ball(mass);
        steps(1);
        b.addTorque(Vec3(0, input, 0), mode);
        steps(1);
        expectNear(b.angularVelocity(), Vec3(0, spin, 0),
                   "torque mode " + std::to_string(static_cast<int>(mode)));
        scene.destroy(b.object());
    }
}

TEST_F(ForceModes, ForcesAddedBetweenStepsAddUpAndActForOneStepOnly) {
    RigidBody& b = ball(2.0f);
    steps(1);
    b.addForce(Vec3(100, 0, 0));
    b.addForce(Vec3(100, 0, 0));
    b.addForce(Vec3(0, 0, 5), ForceMode::Acceleration);
    // The two forces make 200 / 2 * 0.02 = 2 along x, and the acceleration adds 0.1 along z
    // whatever the mass. The unchanged velocity three steps later shows that the sums were cleared
    // after use.
    steps(1);
    const Vec3 afterOne = b.velocity();
    expectNear(afterOne, Vec3(200 / 2.0f * kStep, 0, 5 * kStep), "both forces at the step");
    steps(3);
    expectNear(b.velocity(), afterOne, "nothing more later");
}

TEST_F(ForceModes, AForceAddedInAFrameWithoutAStepActsAtTheNextStep) {
    RigidBody& b = ball(1.0f);
    steps(1);
    // Leaves half a step of time waiting, which the second 0.01 completes. The force added in
    // between has to be kept until then and gives 50 * 0.02 = 1.
    scene.step(0.01);  // half a step: no physics this frame
    b.addForce(Vec3(0, 50, 0));
    expectNear(b.velocity(), Vec3(0.0f), "not yet");
    scene.step(0.01);
    expectNear(b.velocity(), Vec3(0, 50 * kStep, 0), "at the step");
}

TEST_F(ForceModes, RelativeForcesFollowTheBodysAxes) {
    RigidBody& b = ball(1.0f);
    b.transform().setLocalEulerAngles(Vec3(0, 90, 0));  // forward is now world +x
    steps(1);
    // The body's own z axis points along world x after the quarter turn, so both the push and the
    // spin about that axis come out on world x.
    b.addRelativeForce(Vec3(0, 0, 2), ForceMode::VelocityChange);
    b.addRelativeTorque(Vec3(0, 0, 1), ForceMode::VelocityChange);
    steps(1);
    expectNear(b.velocity(), Vec3(2, 0, 0), "relative force");
    expectNear(b.angularVelocity(), Vec3(1, 0, 0), "relative torque");
}

TEST_F(ForceModes, AForceAboveTheCentreOfMassAlsoTurnsTheBody) {
    RigidBody& b = ball(1.0f);
    steps(1);
    b.addForceAtPosition(Vec3(1, 0, 0), Vec3(0, 0.5f, 0), ForceMode::Impulse);
    steps(1);
    expectNear(b.velocity(), Vec3(1, 0, 0), "the push");
    // Torque r x F = (0, 0.5, 0) x (1, 0, 0) = (0, 0, -0.5): the top goes right, so it rolls
    // about -z.
    const float inertia = 0.4f * 1.0f * 0.25f;
    expectNear(b.angularVelocity(), Vec3(0, 0, -0.5f / inertia), "the turn");
}

TEST_F(ForceModes, AForceWakesASleepingBodyAndKinematicBodiesIgnoreForces) {
    RigidBody& sleeper = ball(1.0f);
    // Stands 5 m to the side, so the two balls cannot touch and influence each other.
    RigidBody& kinematic = ball(1.0f, Vec3(5, 0, 0));
    kinematic.setKinematic(true);
    steps(1);
    sleeper.sleep();
    EXPECT_TRUE(sleeper.isSleeping());
    sleeper.addForce(Vec3(0, 0, 1), ForceMode::VelocityChange);
    kinematic.addForce(Vec3(0, 0, 1), ForceMode::VelocityChange);
    steps(1);
    EXPECT_FALSE(sleeper.isSleeping());
    expectNear(sleeper.velocity(), Vec3(0, 0, 1), "woken");
    expectNear(kinematic.velocity(), Vec3(0.0f), "kinematic");
    expectNear(kinematic.transform().position(), Vec3(5, 0, 0), "kinematic stays");
}

TEST_F(ForceModes, GravityAndDragShapeTheFall) {
    RigidBody& falling = ball(3.0f);
    falling.setUseGravity(true);
    RigidBody& dragged = ball(3.0f, Vec3(5, 0, 0));
    dragged.setDrag(5.0f);
    world.setGravity(Vec3(0, -10, 0));
    steps(1);
    // Set after the first step, so exactly one step of drag acts on it: 10 * (1 - 5 * 0.02) = 9.
    // The falling ball has had two steps of gravity by then, 0.4 m/s, and its mass of 3 does not
    // enter.
    dragged.setVelocity(Vec3(0, 0, 10));
    steps(1);
    expectNear(falling.velocity(), Vec3(0, -2 * 10 * kStep, 0), "gravity, mass aside");
    // Each step keeps (1 - drag * step) of the speed.
    EXPECT_NEAR(dragged.velocity().z, 10 * (1 - 5 * kStep), 1e-3f);
}

}  // namespace
}  // namespace tb::testing
