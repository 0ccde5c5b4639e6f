// The camera rig: following the tank and the jet, building camera points, pulling the camera in
// front of obstacles, and zooming.
#include <gtest/gtest.h>

#include "game/vehicles/CameraScript.hpp"
#include "game/vehicles/camPointScript.hpp"
#include "tests/game/support/vehicles_fixtures.hpp"

namespace game::testing {
namespace {

// Checks the distance between the points, so the 1e-5 limit covers all three axes at once. The
// distance does not tell which way a point is off, so a failure also prints where it really was.
void expectAt(const tb::Vec3& actual, const tb::Vec3& expected) {
    EXPECT_NEAR(glm::length(actual - expected), 0.0f, 1e-5f)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

class CameraRig : public ::testing::Test {
protected:
    // `loaded(world)` fills the world in the initialiser list because `tank` is built from it. The
    // target has to be set before SetReloaded() asks for a rebuild, and the two frames let the
    // points be built and the camera be placed, so a test may read both at once.
    CameraRig() : tank(loaded(world)) {
        rig = &world.component<CameraScript>("CameraRig");
        rigObject = &world.object("CameraRig");
        camera = &world.object("GameCam");
        rig->RunTank = &tank.object;
        rig->SetReloaded();
        world.frames(2);
    }
    // Hands back the world it was given, so that loading can be part of initialising `tank`.
    static VehicleWorld& loaded(VehicleWorld& w) {
        w.load("tank.json");
        w.load("controls.json");
        w.addGround(0.0f);
        return w;
    }

    tb::Vec3 cameraAt() const { return camera->transform().localPosition(); }
    // `index` counts the rig's children, not its points: the first two children are the camera and
    // the look target, so the row of points is 2 to 11. Any other index has no camPointScript to
    // dereference.
    camPointScript& point(std::size_t index) const {
        return *rigObject->child(index).getComponent<camPointScript>();
    }
    // A blocker around the camera point at `index`, where the rig stands now.
    void block(std::size_t index) {
        // The block is put at the point's world position and does not move along if the rig does.
        // Neighbouring points are about 0.45 apart (0.2 up and 0.4 back).
        const tb::Vec3 at = rigObject->child(index).transform().position();
        world.addBlock(at, tb::Vec3(0.1f), kSceneryLayer);
    }
    // Changing RunTank alone leaves the old points standing; SetReloaded() starts the rebuild. The
    // three frames let the old row go and, for a tank, the new one be built before the caller
    // counts children.
    void switchTo(tb::SceneObject& vehicle) {
        rig->RunTank = &vehicle;
        rig->SetReloaded();
        world.frames(3);
    }

    // Members are built in the order they are declared, so `world` has to stay above `tank`, which
    // refers to objects in it.
    VehicleWorld world;
    TankParts tank;
    CameraScript* rig = nullptr;
    tb::SceneObject* rigObject = nullptr;
    tb::SceneObject* camera = nullptr;
};

// Twelve children are the camera, the look target and ten points.
TEST_F(CameraRig, BuildsTenPointsThatClimbUpAndBack) {
    ASSERT_EQ(rigObject->childCount(), 12u);
    EXPECT_TRUE(rig->pointCreated);
    EXPECT_EQ(rig->SetLimit, 10);
    for (std::size_t i = 2; i < 12; ++i) {
        SCOPED_TRACE(i);
        const tb::SceneObject& p = rigObject->child(i);
        EXPECT_EQ(p.name(), "camPoint");
        EXPECT_TRUE(p.activeSelf());
        // The child at index i stands i + 2 steps out, each step 0.2 up and 0.4 back: child 2 is 4
        // steps out, child 11 is 13.
        const float steps = static_cast<float>(i + 2);
        expectAt(p.transform().localPosition(), {0.0f, 0.2f * steps, -0.4f * steps});
    }
    // Two places in plain numbers, independent of the loop's formula: child 6 is 8 steps out, so 8
    // x 0.2 = 1.6 up and 8 x 0.4 = 3.2 back.
    expectAt(rigObject->child(2).transform().localPosition(), {0.0f, 0.8f, -1.6f});
    expectAt(rigObject->child(6).transform().localPosition(), {0.0f, 1.6f, -3.2f});
}

TEST_F(CameraRig, CameraSitsOnTheDefaultPointWhenNothingIsInTheWay) {
    EXPECT_FALSE(rig->setCam);
    // A zoom of n puts the camera on child n - 1. The starting zoom of 10 means child 9, which is
    // 11 steps out: 2.2 up and 4.4 back.
    expectAt(cameraAt(), tb::Vec3(0.0f, 2.2f, -4.4f));
    EXPECT_EQ(camera->transform().localEulerAngles(), tb::Vec3(12.0f, 0.0f, 0.0f));
}

// Both blocked points lie within the zoom of 10, and the one with the lower index wins: child 7, 9
// steps out, at 1.8 up and 3.6 back.
TEST_F(CameraRig, BlockedPointsPullTheCameraInToTheNearest) {
    block(7);
    block(8);
    world.frames(3);
    EXPECT_TRUE(point(7).triggerPoint);
    EXPECT_TRUE(point(8).triggerPoint);
    EXPECT_TRUE(rig->setCam);
    expectAt(cameraAt(), tb::Vec3(0.0f, 1.8f, -3.6f));
}

TEST_F(CameraRig, ObstacleLeavingFreesThePoint) {
    tb::SceneObject& blocker =
        world.addBlock(rigObject->child(7).transform().position(), tb::Vec3(0.1f), kSceneryLayer);
    world.frames(3);
    // Without this the checks after the blocker leaves would also pass for a rig that had not
    // reacted to it at all.
    ASSERT_TRUE(rig->setCam);
    // The blocker is switched off where it stands, so the point has to let go without seeing it
    // move away.
    blocker.setActive(false);
    world.frames(3);
    EXPECT_FALSE(point(7).triggerPoint);
    EXPECT_FALSE(rig->setCam);
    expectAt(cameraAt(), tb::Vec3(0.0f, 2.2f, -4.4f));
}

TEST_F(CameraRig, OnlyPointsFromSixToTheZoomCanPullIn) {
    struct Case {
        const char* what;
        int blocked;
        tb::Vec3 camera;
    };
    // With a zoom of 8 the camera belongs on child 7. Child 6 lies between the lower bound and
    // that, so it pulls the camera in; child 9 is beyond it and child 5 is below the bound, so
    // both leave the camera on child 7.
    const Case cases[] = {
        {"index 6 blocked", 6, {0.0f, 1.6f, -3.2f}},
        {"index 9 beyond the zoom", 9, {0.0f, 1.8f, -3.6f}},
        {"index 5 too near", 5, {0.0f, 1.8f, -3.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flags are set by hand here, with no block in the scene, so one case's flag has to be
        // taken back before the next. Left set, child 6 would hold the camera in the later cases
        // too.
        for (std::size_t i = 2; i < 12; ++i)
            point(i).triggerPoint = false;
        rig->SetLimit = 8;
        point(static_cast<std::size_t>(c.blocked)).triggerPoint = true;
        world.frames(2);
        expectAt(cameraAt(), c.camera);
    }
}

// The calls come with no frame between them, and the zoom is already at 10 before the first. It
// stays there, on child 9, although the row goes on to child 11.
TEST_F(CameraRig, ZoomOutStopsAtTheLastPointInUse) {
    for (int i = 0; i < 20; ++i)
        rig->ZoomOutVoid();
    EXPECT_EQ(rig->SetLimit, 10);
    world.frames(1);
    expectAt(cameraAt(), tb::Vec3(0.0f, 2.2f, -4.4f));
}

// Zooming in one step at a time from the first camera point: the rig's second child is the
// nearest view; one step further the camera would be its own spot, and then no child is named:
// both leave it where it is. Zoom in stops at 0.
TEST_F(CameraRig, ZoomInGoesPastThePointsToTheSecondChildAndThenHolds) {
    const tb::Vec3 secondChild = world.object("LookTarget").transform().localPosition();
    // One above the first setting in the table, as each step zooms in before it looks.
    rig->SetLimit = 4;
    struct Step {
        int zoom;
        tb::Vec3 camera;
    };
    // By the rule of child n - 1, zoom 3 is the first camera point, 2 the second child, 1 the
    // camera itself and 0 no child. The repeated 0 is one more press at the end stop.
    const Step steps[] = {
        {3, {0.0f, 0.8f, -1.6f}}, {2, secondChild}, {1, secondChild},
        {0, secondChild},         {0, secondChild},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.zoom);
        rig->ZoomInVoid();
        world.frames(2);
        EXPECT_EQ(rig->SetLimit, s.zoom);
        expectAt(cameraAt(), s.camera);
    }
    // The way out passes the same settings: at 1 the camera still holds its place, and two more
    // steps reach 3, the first camera point.
    rig->ZoomOutVoid();
    world.frames(1);
    EXPECT_EQ(rig->SetLimit, 1);
    expectAt(cameraAt(), secondChild);
    rig->ZoomOutVoid();
    rig->ZoomOutVoid();
    world.frames(1);
    expectAt(cameraAt(), tb::Vec3(0.0f, 0.8f, -1.6f));
}

TEST_F(CameraRig, AZoomBelowZeroIsBroughtBackToZero) {
    // One step in from -3 would be -4; the result has to be 0 instead, whatever the zoom was
    // before.
    rig->SetLimit = -3;
    rig->ZoomInVoid();
    EXPECT_EQ(rig->SetLimit, 0);
}

TEST_F(CameraRig, FollowsTheTanksHeadingButNotItsTilt) {
    // A kinematic body keeps the pose given to it, so gravity and contacts cannot change the tilt
    // before the rig reads it.
    tank.body.setKinematic(true);
    tank.object.transform().setLocalEulerAngles({20.0f, 90.0f, 10.0f});
    world.frames(1);
    EXPECT_NEAR(glm::length(rigObject->transform().position() - tank.object.transform().position()),
                0.0f, 1e-4f);
    // Of the tank's 20, 90 and 10 degrees only the 90 about the vertical axis is taken over, which
    // keeps the view level on a slope.
    const tb::Vec3 euler = rigObject->transform().localEulerAngles();
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 90.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
}

TEST_F(CameraRig, StandsStillBehindADeadTank) {
    world.frames(1);
    const tb::Vec3 rigAt = rigObject->transform().position();
    // The tank dies before it is moved. The other way round, a frame in between would let the rig
    // follow it and spoil the remembered position.
    tank.script.TankDeath();
    tank.body.setKinematic(true);
    tank.object.transform().setPosition(rigAt + tb::Vec3(5.0f, 0.0f, 0.0f));
    world.frames(3);
    EXPECT_EQ(rigObject->transform().position(), rigAt);
}

TEST_F(CameraRig, JetIsFollowedInFullFromAFixedOffsetWithNoPoints) {
    tb::SceneObject& jet = world.object("Jet");
    jet.setActive(true);
    tank.object.setActive(false);
    switchTo(jet);
    // Only the camera and the look target are left: the tank's row is taken away and none is built
    // for the jet.
    EXPECT_EQ(rigObject->childCount(), 2u);
    EXPECT_FALSE(rig->pointCreated);
    jet.transform().setLocalEulerAngles({5.0f, 30.0f, 15.0f});
    world.frames(2);
    expectAt(cameraAt(), tb::Vec3(0.0f, 3.0f, -12.0f));
    EXPECT_EQ(camera->transform().localEulerAngles(), tb::Vec3(10.0f, 0.0f, 0.0f));
    // Unlike with the tank, pitch and roll are taken over as well as heading.
    const tb::Vec3 euler = rigObject->transform().localEulerAngles();
    EXPECT_NEAR(euler.x, 5.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 30.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 15.0f, 1e-3f);
    EXPECT_NEAR(glm::length(rigObject->transform().position() - jet.transform().position()), 0.0f,
                2.5f);  // the jet flies on after the rig's frame tick
}

TEST_F(CameraRig, BackFromTheJetRebuildsThePointsAndTheZoom) {
    // Brings the zoom from 10 to 8, so that finding 10 again at the end shows it was reset and not
    // just left alone.
    rig->ZoomInVoid();
    rig->ZoomInVoid();
    tb::SceneObject& jet = world.object("Jet");
    jet.setActive(true);
    switchTo(jet);
    jet.setActive(false);
    switchTo(tank.object);
    EXPECT_EQ(rigObject->childCount(), 12u);
    EXPECT_EQ(rig->SetLimit, 10);
    // The last child, 13 steps out, shows that the row starts again from its usual place.
    expectAt(rigObject->child(11).transform().localPosition(), {0.0f, 2.6f, -5.2f});
}

// If both requests built a row there would be 2 + 20 = 22 children.
TEST_F(CameraRig, TwoRebuildsInOneFrameBuildOneRowOfPoints) {
    rig->SetReloaded();
    rig->SetReloaded();
    world.frames(3);
    EXPECT_EQ(rigObject->childCount(), 12u);
}

TEST_F(CameraRig, NoCameraPlacementInTheFrameOfARebuild) {
    rig->SetReloaded();
    EXPECT_FALSE(rig->pointCreated);
    // A spot the rig would not choose, used as a marker: while the camera is still there, the rig
    // has not placed it. Once the points exist again it goes back to child 9.
    camera->transform().setLocalPosition(tb::Vec3(9.0f));
    world.frames(1);
    expectAt(cameraAt(), tb::Vec3(9.0f));
    world.frames(3);
    expectAt(cameraAt(), tb::Vec3(0.0f, 2.2f, -4.4f));
}

}  // namespace
}  // namespace game::testing
