// Solid contacts: enter, stay and exit with their points, layers, materials, compound bodies,
// and objects that go away inside their own contact calls.
#include <gmock/gmock.h>

#include "tests/physics/physics_fixture.hpp"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drops, pushes and teleports colliders in a scene stepped 0.02 s at a time, and compares the
// strings that ContactLog components write down with the calls expected for both sides of a
// contact. Where a test has several phases it empties a log with take(), so that the next check
// sees only the newer entries. Loops that reuse the scene destroy their objects and run one more
// step before the next case builds its own. The last test makes a contact call remove or
// deactivate one of its own two objects and checks who still hears about it.
class Collisions : public PhysicsTest {
protected:
    // A unit box of mass 1 with gravity on. On the ground, whose top is at y = 0, its centre rests
    // at y = 0.5, which is the height the tests start from when they want it already standing.
    SceneObject& crate(const Vec3& at, const std::string& name = "crate") {
        SceneObject& c = object(name, at);
        box(c);
        body(c);
        return c;
    }
};

TEST_F(Collisions, ALandingBoxEntersOnceStaysWhileRestingAndExitsWhenLifted) {
    SceneObject& g = ground();
    ContactLog& groundLog = log(g);
    SceneObject& c = crate(Vec3(0, 1.5f, 0));
    ContactLog& crateLog = log(c);
    // Stepping until the first entry, not for a fixed count, stops on the very step of the
    // landing: the log then holds the enter and no stay yet, and the velocity checked below is
    // still the one of the impact.
    while (crateLog.events.empty())
        steps(1);

    ASSERT_THAT(crateLog.events, ElementsAre("collision enter ground"));
    // This refers to the log's own member, which the next contact call overwrites, so it is read
    // before any further step. ContactLog empties its contacts field and keeps a copy of the
    // points in lastContacts, so the loop below goes through that copy.
    const Collision& hit = crateLog.lastCollision;
    EXPECT_EQ(hit.object, &g);
    EXPECT_EQ(hit.rigidBody, nullptr) << "the ground is static";
    EXPECT_EQ(hit.thisCollider, c.getComponent<BoxCollider>());
    EXPECT_LT(hit.relativeVelocity.y, -2.0f) << "falling onto the ground";
    EXPECT_GT(hit.impulse.y, 0.0f) << "pushed up";
    ASSERT_FALSE(crateLog.lastContacts.empty());
    for (const ContactPoint& p : crateLog.lastContacts) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "from the ground towards the crate";
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        EXPECT_EQ(p.otherCollider, g.getComponent<BoxCollider>());
    }
    ASSERT_FALSE(groundLog.lastContacts.empty());
    // The same contact told from the other side: normal and impulse change sign, and rigidBody is
    // now the crate's, because the fields describe the other party.
    EXPECT_NEAR(groundLog.lastContacts[0].normal.y, -1.0f, 1e-3f) << "the ground's view";
    EXPECT_LT(groundLog.lastCollision.impulse.y, 0.0f);
    EXPECT_EQ(groundLog.lastCollision.rigidBody, c.getComponent<RigidBody>());

    steps(150);  // settles and falls asleep on the ground
    EXPECT_TRUE(c.getComponent<RigidBody>()->isSleeping());
    // How many stay calls arrive depends on how long the crate takes to settle, so runs() folds
    // them into one entry. take() also empties the log, which leaves the exit alone for the check
    // after the lift.
    EXPECT_THAT(runs(crateLog.take()),
                ElementsAre("collision enter ground", "collision stay ground * many"));
    c.transform().setPosition(Vec3(0, 5, 0));
    steps(1);
    EXPECT_THAT(crateLog.take(), ElementsAre("collision exit ground"));
    // The ground's log was never emptied, so this is its whole history. A single folded run of
    // stays shows that no exit came between them while the crate settled and slept.
    EXPECT_THAT(runs(groundLog.take()),
                ElementsAre("collision enter crate", "collision stay crate * many",
                            "collision exit crate"));
}

TEST_F(Collisions, ALayerChangeStopsCollisionsAtTheNextStep) {
    // Only the pair 0 and 2 is switched off. The tank starts on layer 6, which still collides with
    // the ground's layer 2, and loses its support when it moves to layer 0.
    world.setLayersCollide(0, 2, false);
    SceneObject& g = ground();
    g.setLayer(2);
    SceneObject& tank = crate(Vec3(0, 0.5f, 0), "tank");
    tank.setLayer(6);
    ContactLog& tankLog = log(tank);
    steps(20);
    EXPECT_NEAR(tank.transform().position().y, 0.5f, 0.02f) << "resting";
    // Throws away the enter and stays of the resting phase, so that the exit below has to be the
    // first new entry.
    tankLog.take();

    tank.setLayer(0);
    // No step has run since setLayer(). The mask admits layer 6 only, so the ray could hit the
    // tank only if queries still went by its old layer.
    EXPECT_FALSE(world.raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, LayerMask::of({6})))
        << "queries see the new layer at once";
    steps(1);
    EXPECT_THAT(tankLog.take(), ElementsAre("collision exit ground"));
    steps(30);
    EXPECT_LT(tank.transform().position().y, -1.0f) << "falls through the ground";
    EXPECT_THAT(tankLog.take(), IsEmpty());
}

TEST_F(Collisions, OnlyPairsWithADynamicBodyCollide) {
    SceneObject& wall = object("wall", Vec3(0, 0, 2));
    box(wall);
    ContactLog& wallLog = log(wall);
    SceneObject& k = object("kinematic", Vec3(0, 0, 0));
    box(k);
    body(k).setKinematic(true);
    SceneObject& other = object("other kinematic", Vec3(0, 0, -2));
    box(other);
    body(other).setKinematic(true);
    steps(1);
    // Both moves end in an overlap, so silence is not for want of contact. The first box then
    // covers z 1 to 2 and the wall 1.5 to 2.5; the second covers 0.3 to 1.3 and so reaches into
    // the first.
    k.getComponent<RigidBody>()->movePosition(Vec3(0, 0, 1.5f));
    other.getComponent<RigidBody>()->movePosition(Vec3(0, 0, 0.8f));
    steps(2);
    EXPECT_THAT(wallLog.take(), IsEmpty()) << "kinematic against static";
    EXPECT_THAT(log(k).events, IsEmpty());
    EXPECT_NEAR(wall.transform().position().z, 2.0f, 1e-6f);

    // The counterpart to the silence above: a dynamic body does reach the wall's log. The ball's
    // near side starts at z = 2.9 and the wall's face is at 2.5, so at 3 m/s it needs about seven
    // of the ten steps.
    SceneObject& ball = object("ball", Vec3(0, 0, 3.2f));
    sphere(ball, 0.3f);
    body(ball, 1, false).setVelocity(Vec3(0, 0, -3));
    steps(10);
    EXPECT_EQ(wallLog.count("collision enter ball"), 1);
}

TEST_F(Collisions, ABodyOfSeveralCollidersCollidesAsOneAndReportsToItsParts) {
    ground();
    SceneObject& tank = object("tank", Vec3(0, 2, 0));
    RigidBody& b = body(tank);
    box(tank, Vec3(2, 0.5f, 3));
    ContactLog& tankLog = log(tank);
    // The wheel has no body of its own, so its collider counts towards the tank's. object() places
    // it in world space, 0.75 below the tank's centre; its lowest point is at y = 0.75, so the
    // tank comes down by 0.75, from 2 to 1.25.
    SceneObject& wheel = object("wheel", Vec3(0, 1.25f, 0), &tank);  // hangs below the hull
    sphere(wheel, 0.5f);
    ContactLog& wheelLog = log(wheel);
    steps(100);
    EXPECT_NEAR(tank.transform().position().y, 1.25f, 0.05f) << "standing on the wheel";
    EXPECT_NEAR(wheel.transform().position().y, 0.5f, 0.05f) << "the child moved with the body";
    EXPECT_EQ(wheelLog.count("collision enter ground"), 1);
    EXPECT_EQ(tankLog.count("collision enter ground"), 1) << "through the wheel";
    // The log sits on the tank, yet thisCollider names the part that touched: the child's sphere,
    // not the hull's box.
    EXPECT_EQ(tankLog.lastCollision.thisCollider, wheel.getComponent<SphereCollider>());
    EXPECT_EQ(b.centerOfMass().y < 0, true) << "the wheel pulls the centre of mass down";
}

TEST_F(Collisions, BouncinessAndFrictionComeFromBothSides) {
    struct Case {
        float bounciness;
        bool bouncesBack;
    };
    for (const Case& c : {Case{0.0f, false}, Case{1.0f, true}}) {
        SceneObject& floor = object("floor", Vec3(0, -0.5f, 0));
        box(floor, Vec3(20, 1, 20)).setBounciness(c.bounciness);
        SceneObject& ball = object("ball", Vec3(0, 3, 0));
        sphere(ball).setBounciness(c.bounciness);
        body(ball).setDrag(0);
        float highestAfterBounce = 0;
        bool landed = false;
        for (int i = 0; i < 150; ++i) {
            steps(1);
            const float y = ball.transform().position().y;
            // The ball starts at y = 3, so its height counts only once it has been down near its
            // resting height of 0.5. Without the flag the drop itself would pass for a bounce
            // above 2.
            landed = landed || y < 0.6f;
            if (landed) highestAfterBounce = std::max(highestAfterBounce, y);
        }
        EXPECT_EQ(highestAfterBounce > 2.0f, c.bouncesBack) << "bounciness " << c.bounciness;
        // Destroyed objects leave at the end of a frame, so one more step clears this floor and
        // ball away before the next case puts new ones in the same place.
        scene.destroy(floor);
        scene.destroy(ball);
        steps(1);
    }
    for (float friction : {0.0f, 1.0f}) {
        SceneObject& floor = ground(friction);
        SceneObject& slider = crate(Vec3(0, 0.5f, 0), "slider");
        slider.getComponent<BoxCollider>()->setFriction(friction);
        // Lets the slider settle on the floor before it gets its speed. In the 50 steps after that
        // it covers at most about 4 m, far from the edge of the 100 m floor.
        steps(5);
        slider.getComponent<RigidBody>()->setVelocity(Vec3(4, 0, 0));
        steps(50);
        const float speed = slider.getComponent<RigidBody>()->velocity().x;
        if (friction == 0)
            EXPECT_NEAR(speed, 4.0f, 0.05f) << "slides on";
        else
            EXPECT_NEAR(speed, 0.0f, 0.05f) << "stopped";
        scene.destroy(floor);
        scene.destroy(slider);
        steps(1);
    }
}

// What a contact call does to the objects involved.
enum class Reaction { DestroySelf, DeactivateSelf, DeactivateOther, DestroyOther };

TEST_F(Collisions, ObjectsMayGoAwayInsideTheirOwnContactCalls) {
    for (Reaction r : {Reaction::DestroySelf, Reaction::DeactivateSelf, Reaction::DeactivateOther,
                       Reaction::DestroyOther}) {
        const int what = static_cast<int>(r);
        SceneObject& g = ground();
        ContactLog& groundLog = log(g);
        // The lowest point starts at y = 0.4 and sinks 0.2 per step at 10 m/s, so the hit comes
        // early in the ten steps and leaves several for the exit calls.
        SceneObject& bullet = object("bullet", Vec3(0, 0.6f, 0));
        sphere(bullet, 0.2f);
        body(bullet).setVelocity(Vec3(0, -10, 0));
        // The reaction may destroy either object, which would leave the plain references dangling.
        // The clean-up at the end of the loop asks these handles first.
        const Ref<SceneObject> bulletRef(bullet), groundRef(g);
        // Two logs on one object: the first reacts inside its enter call, and the second shows
        // whether a component whose turn comes later still gets the same call.
        ContactLog& first = log(bullet);
        ContactLog& second = log(bullet);
        first.react = [&](const std::string& e) {
            if (e != "collision enter ground") return;
            switch (r) {
                case Reaction::DestroySelf:
                    scene.destroy(bullet);
                    break;
                case Reaction::DeactivateSelf:
                    bullet.setActive(false);
                    break;
                case Reaction::DeactivateOther:
                    g.setActive(false);
                    break;
                case Reaction::DestroyOther:
                    scene.destroy(g);
                    break;
            }
        };
        // Entries are collected outside the logs, because a log goes away with its object before
        // the checks run. The vectors live until the end of the loop body, so an exit call during
        // the last step there still finds them.
        std::vector<std::string> secondHeard;
        second.react = [&](const std::string& e) { secondHeard.push_back(e); };
        std::vector<std::string> groundHeard;
        groundLog.react = [&](const std::string& e) { groundHeard.push_back(e); };
        steps(10);
        switch (r) {
            case Reaction::DestroySelf:
                // The removal waits for the end of the frame: this step's calls still arrive.
                EXPECT_THAT(secondHeard, ElementsAre("collision enter ground")) << what;
                EXPECT_THAT(groundHeard,
                            ElementsAre("collision enter bullet", "collision exit bullet"))
                    << what;
                break;
            case Reaction::DeactivateSelf:
                // The ground joined first, so it hears the enter before the bullet reacts.
                EXPECT_THAT(secondHeard, IsEmpty()) << what << ": inactive at once";
                EXPECT_THAT(groundHeard,
                            ElementsAre("collision enter bullet", "collision exit bullet"))
                    << what;
                break;
            case Reaction::DeactivateOther:
                // The second log's enter is dropped: the ground had left when its turn came.
                EXPECT_THAT(secondHeard, ElementsAre("collision exit ground")) << what;
                EXPECT_THAT(groundHeard, ElementsAre("collision enter bullet")) << what;
                steps(30);
                EXPECT_LT(bullet.transform().position().y, -0.5f) << "nothing holds it now";
                break;
            case Reaction::DestroyOther:
                EXPECT_THAT(secondHeard,
                            ElementsAre("collision enter ground", "collision exit ground"))
                    << what;
                break;
        }
        if (bulletRef) scene.destroy(*bulletRef);
        if (groundRef) scene.destroy(*groundRef);
        steps(1);
    }
}

}  // namespace
}  // namespace tb::testing
