// Fast small bodies: a continuous body stops at a thin wall and meets a thin trigger that a
// discrete one passes through between two steps.
#include <gmock/gmock.h>

#include "tests/physics/physics_fixture.hpp"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fires a small sphere at a thin wall and at a thin trigger, once with continuous and once with
// discrete detection. The sizes are chosen so that the discrete shell is in front of the obstacle
// after one step and behind it after the next, so only a check along the path can notice it.
// Changing the speed, the step or the obstacle's place can spoil that.
class Continuous : public PhysicsTest {
protected:
    // A shell at 150 m/s along +z: 3 m per step.
    SceneObject& shell(CollisionDetection mode) {
        SceneObject& s = object("shell", Vec3(0, 0, 0));
        sphere(s, 0.05f);
        RigidBody& b = body(s, 1, false);
        b.setCollisionDetection(mode);
        b.setVelocity(Vec3(0, 0, 150));
        return s;
    }
};

TEST_F(Continuous, AFastShellStopsAtAThinWallOnlyWhenContinuous) {
    for (auto [mode, stops] : {std::pair{CollisionDetection::Continuous, true},
                               std::pair{CollisionDetection::Discrete, false}}) {
        // The shell's centre is near z = 9 after three steps and near 12 after four. With a radius
        // of 0.05 it overlaps the wall at neither.
        SceneObject& wall =
            object("wall", Vec3(0, 0, 10.1f));  // 9.85 to 10.35: no step lands in it
        box(wall, Vec3(4, 4, 0.5f));
        SceneObject& s = shell(mode);
        ContactLog& shellLog = log(s);
        steps(20);
        const bool stoppedInFront = s.transform().position().z < 9.85f;
        EXPECT_EQ(stoppedInFront, stops) << "z " << s.transform().position().z;
        EXPECT_EQ(shellLog.count("collision enter wall"), stops ? 1 : 0);
        scene.destroy(wall);
        scene.destroy(s);
        steps(1);
    }
}

TEST_F(Continuous, AFastShellMeetsAThinTriggerOnItsWay) {
    for (auto [mode, meets] : {std::pair{CollisionDetection::Continuous, true},
                               std::pair{CollisionDetection::Discrete, false}}) {
        SceneObject& tower = object("tower", Vec3(0, 0, 10.1f));
        tower.setTag("Object");
        box(tower, Vec3(4, 4, 0.2f), true);
        ContactLog& towerLog = log(tower);
        SceneObject& s = shell(mode);
        ContactLog& shellLog = log(s);
        steps(10);
        // The exact lists also rule out a stay: the shell enters the zone, 10.0 to 10.2, and is
        // already past it at the next step, so the exit follows directly.
        if (meets) {
            EXPECT_THAT(shellLog.take(), ElementsAre("trigger enter tower", "trigger exit tower"));
            EXPECT_THAT(towerLog.take(), ElementsAre("trigger enter shell", "trigger exit shell"));
        } else {
            EXPECT_THAT(shellLog.take(), IsEmpty());
        }
        // Holds for both modes: ten steps carry the shell to about z = 30.
        EXPECT_GT(s.transform().position().z, 20.0f) << "a trigger does not stop it";
        scene.destroy(tower);
        scene.destroy(s);
        steps(1);
    }
}

}  // namespace
}  // namespace tb::testing
