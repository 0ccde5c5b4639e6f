// Trigger contacts: enter, stay and exit for every kind of collider, sleeping, spawning and
// leaving inside, and overlaps the narrow phase has to confirm.
#include <gmock/gmock.h>

#include "tests/physics/physics_fixture.hpp"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

enum class Kind { Static, Kinematic, Dynamic };

const char* nameOf(Kind k) {
    switch (k) {
        case Kind::Static:
            return "static";
        case Kind::Kinematic:
            return "kinematic";
        case Kind::Dynamic:
            return "dynamic";
    }
    return "";
}

class Triggers : public PhysicsTest {
protected:
    SceneObject& zone(Kind kind, const Vec3& at = Vec3(0.0f), const Vec3& size = Vec3(2.0f)) {
        SceneObject& z = object("zone", at);
        box(z, size, true);
        if (kind != Kind::Static) body(z, 1, false).setKinematic(kind == Kind::Kinematic);
        return z;
    }
    // A ball that crosses the zone along z at 0.1 per step, moved the way its kind is moved.
    SceneObject& visitor(Kind kind) {
        SceneObject& v = object("visitor", Vec3(0, 0, -3));
        sphere(v, 0.25f);
        if (kind == Kind::Dynamic) {
            RigidBody& b = body(v, 1, false);
            b.setDrag(0);
            b.setVelocity(Vec3(0, 0, 5));
            return v;
        }
        RigidBody* b = kind == Kind::Kinematic ? &body(v) : nullptr;
        if (b) b->setKinematic(true);
        v.addComponent<TickHook>().onPhysicsTick = [&v, b] {
            const Vec3 next = v.transform().position() + Vec3(0, 0, 0.1f);
            if (b)
                b->movePosition(next);
            else
                v.transform().setPosition(next);
        };
        return v;
    }
};

TEST_F(Triggers, EveryKindOfTriggerReportsEveryKindOfColliderPassingThrough) {
    for (Kind z : {Kind::Static, Kind::Kinematic, Kind::Dynamic}) {
        for (Kind v : {Kind::Static, Kind::Kinematic, Kind::Dynamic}) {
            const std::string what = std::string(nameOf(z)) + " trigger, " + nameOf(v) + " visitor";
            SceneObject& zoneObject = zone(z);
            SceneObject& visitorObject = visitor(v);
            ContactLog& zoneLog = log(zoneObject);
            ContactLog& visitorLog = log(visitorObject);
            steps(70);
            EXPECT_THAT(runs(zoneLog.take()),
                        ElementsAre("trigger enter visitor", "trigger stay visitor * many",
                                    "trigger exit visitor"))
                << what;
            EXPECT_THAT(
                runs(visitorLog.take()),
                ElementsAre("trigger enter zone", "trigger stay zone * many", "trigger exit zone"))
                << what;
            EXPECT_NEAR(zoneObject.transform().position().z, 0.0f, 1e-4f) << what << ": not pushed";
            scene.destroy(zoneObject);
            scene.destroy(visitorObject);
            steps(1);
        }
    }
}

TEST_F(Triggers, StayGoesOnWhileABodySleepsInside) {
    ground();
    SceneObject& z = zone(Kind::Static, Vec3(0, 1, 0));
    ContactLog& zoneLog = log(z);
    SceneObject& ball = object("ball", Vec3(0, 0.5f, 0));
    sphere(ball, 0.5f);
    RigidBody& b = body(ball);
    steps(200);
    ASSERT_TRUE(b.isSleeping());
    zoneLog.take();
    steps(10);
    EXPECT_THAT(runs(zoneLog.take()), ElementsAre("trigger stay ball * many"));
    EXPECT_TRUE(b.isSleeping()) << "a trigger does not wake what it watches";
}

TEST_F(Triggers, ColliderAlreadyInsideEntersWhenEitherSideAppears) {
    SceneObject& rock = object("rock");
    sphere(rock);
    ContactLog& rockLog = log(rock);
    steps(2);
    SceneObject& z = zone(Kind::Static);  // made around the rock
    ContactLog& zoneLog = log(z);
    steps(1);
    EXPECT_THAT(zoneLog.take(), ElementsAre("trigger enter rock"));
    EXPECT_THAT(rockLog.take(), ElementsAre("trigger enter zone"));

    SceneObject& spawned = object("spawned", Vec3(0.5f, 0, 0));  // made inside the zone
    sphere(spawned, 0.2f);
    steps(1);
    EXPECT_THAT(zoneLog.take(), ElementsAre("trigger stay rock", "trigger enter spawned"));
}

TEST_F(Triggers, DeactivationAndRemovalInsideEndTheContactAtOnce) {
    SceneObject& z = zone(Kind::Static);
    ContactLog& zoneLog = log(z);
    SceneObject& parked = object("parked");
    sphere(parked, 0.3f);
    body(parked, 1, false);
    SceneObject& doomed = object("doomed", Vec3(0.7f, 0, 0));
    sphere(doomed, 0.25f);
    ContactLog& doomedLog = log(doomed);
    steps(2);
    zoneLog.take();

    parked.setActive(false);
    EXPECT_THAT(zoneLog.take(), ElementsAre("trigger exit parked")) << "inside the deactivation";
    steps(1);
    EXPECT_THAT(zoneLog.take(), ElementsAre("trigger stay doomed"));
    parked.setActive(true);
    steps(1);
    // Calls come in the order the colliders joined the world; parked has joined again.
    EXPECT_THAT(zoneLog.take(), ElementsAre("trigger stay doomed", "trigger enter parked"));

    std::vector<std::string> doomedHeard;  // the log goes with its object
    doomedLog.react = [&](const std::string& e) { doomedHeard.push_back(e); };
    scene.destroy(doomed);
    steps(1);  // the removal comes at the end of this frame, after its contacts
    EXPECT_THAT(zoneLog.take(),
                ElementsAre("trigger stay doomed", "trigger stay parked", "trigger exit doomed"));
    EXPECT_THAT(doomedHeard, ElementsAre("trigger stay zone")) << "nothing while it goes";
    steps(1);
    EXPECT_THAT(zoneLog.take(), ElementsAre("trigger stay parked"));
}

TEST_F(Triggers, ADisabledColliderLeavesAndAnEnabledOneComesBack) {
    SceneObject& z = zone(Kind::Static);
    ContactLog& zoneLog = log(z);
    SceneObject& rock = object("rock");
    SphereCollider& c = sphere(rock);
    steps(1);
    EXPECT_THAT(zoneLog.take(), ElementsAre("trigger enter rock"));
    c.setEnabled(false);
    EXPECT_THAT(zoneLog.take(), ElementsAre("trigger exit rock"));
    steps(2);
    EXPECT_THAT(zoneLog.take(), IsEmpty());
    const auto hit =
        world.raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), kUnlimitedDistance, kAllLayers, true);
    EXPECT_TRUE(hit && hit->object == &z) << "the ray finds the zone, not the disabled rock";
    c.setEnabled(true);
    steps(1);
    EXPECT_THAT(zoneLog.take(), ElementsAre("trigger enter rock"));
}

TEST_F(Triggers, BoundingBoxesThatOverlapAreNotEnoughTheShapesMust) {
    SceneObject& z = zone(Kind::Static);
    z.transform().setLocalEulerAngles(Vec3(0, 45, 0));  // its box now reaches 1.41 along x and z
    ContactLog& zoneLog = log(z);
    SceneObject& ball = object("ball", Vec3(1.0f, 0, 1.0f));  // in the corner of that box
    sphere(ball, 0.1f);
    steps(3);
    EXPECT_THAT(zoneLog.take(), IsEmpty());
    ball.transform().setPosition(Vec3(0.5f, 0, 0.5f));
    steps(1);
    EXPECT_THAT(zoneLog.take(), ElementsAre("trigger enter ball"));
}

TEST_F(Triggers, ABodysColliderOnAChildReportsToTheChildAndToTheBody) {
    SceneObject& z = zone(Kind::Static);
    ContactLog& zoneLog = log(z);
    SceneObject& tank = object("tank", Vec3(0, 0, -5));
    RigidBody& b = body(tank, 1, false);
    ContactLog& tankLog = log(tank);
    SceneObject& hull = object("hull", Vec3(0, 0, -5), &tank);
    box(hull, Vec3(0.5f));
    ContactLog& hullLog = log(hull);
    SceneObject& sensor = object("sensor", Vec3(0, 0, -4), &tank);  // a trigger of the body
    sphere(sensor, 0.2f, true);
    ContactLog& sensorLog = log(sensor);
    steps(1);
    EXPECT_THAT(tankLog.take(), IsEmpty()) << "a body's own parts never pair";
    b.movePosition(Vec3(0, 0, -2));
    steps(1);
    EXPECT_THAT(zoneLog.take(), ElementsAre("trigger enter sensor"));
    EXPECT_THAT(sensorLog.take(), ElementsAre("trigger enter zone"));
    EXPECT_THAT(tankLog.take(), ElementsAre("trigger enter zone"));
    b.movePosition(Vec3(0, 0, 0));
    steps(1);
    EXPECT_THAT(hullLog.take(), ElementsAre("trigger enter zone"));
    // The hull joined before the sensor, so its call comes first.
    EXPECT_THAT(tankLog.take(), ElementsAre("trigger enter zone", "trigger stay zone"));
}

// Neither the zone nor the ground is carried by a body, so their pair is only worked out again
// after one of them is moved by hand: what it reports must follow each such move, also the
// small ones that keep their bounding boxes overlapping.
TEST_F(Triggers, AZoneStandingOnTheGroundFollowsEveryMoveByHand) {
    SceneObject& g = ground();
    SceneObject& z = zone(Kind::Static, Vec3(0, 0.5f, 0));  // its lower half in the ground
    ContactLog& zoneLog = log(z);
    steps(30);
    EXPECT_THAT(runs(zoneLog.take()),
                ElementsAre("trigger enter ground", "trigger stay ground * many"));
    z.transform().setPosition(Vec3(0, 1.05f, 0));  // 5 cm above the ground
    steps(3);
    EXPECT_THAT(zoneLog.take(), ElementsAre("trigger exit ground"));
    g.transform().setPosition(Vec3(0, -0.4f, 0));  // the ground rises 10 cm into it
    steps(3);
    EXPECT_THAT(runs(zoneLog.take()),
                ElementsAre("trigger enter ground", "trigger stay ground * many"));
}

TEST_F(Triggers, LayersThatDoNotMeetReportNothing) {
    world.setLayersCollide(3, 8, false);
    SceneObject& z = zone(Kind::Static);
    z.setLayer(3);
    ContactLog& zoneLog = log(z);
    SceneObject& other = object("other");
    other.setLayer(8);
    sphere(other);
    SceneObject& friendly = object("friendly");
    friendly.setLayer(4);
    sphere(friendly, 0.2f);
    steps(2);
    EXPECT_THAT(runs(zoneLog.take()),
                ElementsAre("trigger enter friendly", "trigger stay friendly"));
}

}  // namespace
}  // namespace tb::testing
