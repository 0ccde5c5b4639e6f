// Ray casts and overlap tests: layer masks, triggers, sorting, rays from inside, and what is
// never found.
#include <gmock/gmock.h>

#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/cylinder_collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "tests/physics/physics_fixture.hpp"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sends rays and overlap shapes into a row of three walls and compares the names of what they
// find. The walls are 1 thick, so their near faces lie at z = 1.5, 3.5 and 5.5 for a ray from the
// origin; the distances and limits in the tests follow from that. Two helpers turn hits into
// names, and individual tests add triggers, bodies or other shapes in front of the walls. Most
// queries run before any step, since colliders can be found as soon as they join.
class Raycasts : public PhysicsTest {
protected:
    // Three walls across +z at z = 2, 4 and 6, on layers 1, 2 and 3, made out of order.
    Raycasts() {
        // Joining as 2, 1, 3 makes the order of joining differ from the order along z, so a test
        // can tell which of the two a result follows.
        for (int i : {2, 1, 3}) {
            SceneObject& w = object("wall" + std::to_string(i), Vec3(0, 0, 2.0f * i));
            w.setLayer(i);
            box(w, Vec3(4, 4, 1));
        }
    }
    std::vector<std::string> namesAlong(const Vec3& from, const Vec3& dir, LayerMask mask,
                                        bool triggers = false) {
        std::vector<std::string> names;
        // Keeps the order in which the world returns the hits, since that order is itself under
        // test.
        for (const RaycastHit& h : world.raycastAll(from, dir, kUnlimitedDistance, mask, triggers))
            names.push_back(h.object->name());
        return names;
    }
    std::string firstAlong(const Vec3& from, const Vec3& dir = Vec3(0, 0, 1),
                           float maxDistance = kUnlimitedDistance, LayerMask mask = kAllLayers,
                           bool triggers = false) {
        const auto hit = world.raycast(from, dir, maxDistance, mask, triggers);
        return hit ? hit->object->name() : "nothing";
    }
};

TEST_F(Raycasts, TheLayerMaskChoosesWhatTheRaySees) {
    struct Case {
        LayerMask mask;
        const char* first;
    };
    // A mask of layers that no wall is on and an empty mask both have to give a miss, not fall
    // back to seeing everything.
    const Case cases[] = {
        {kAllLayers, "wall1"},
        {LayerMask::of({2, 3}), "wall2"},
        {LayerMask::of({3}), "wall3"},
        {LayerMask::of({1, 3}), "wall1"},
        {LayerMask::of({0, 4, 31}), "nothing"},
        {LayerMask{}, "nothing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstAlong(Vec3(0.0f), Vec3(0, 0, 1), kUnlimitedDistance, c.mask), c.first)
            << c.mask.bits;
}

TEST_F(Raycasts, AHitTellsWhereWhatAndHowFar) {
    SceneObject& moving = object("moving", Vec3(0, 0, -3));
    body(moving, 1, false);
    SphereCollider& ball = sphere(moving, 0.5f);
    // The direction has length 2, but the distance comes out in world units: 3 - 0.5 = 2.5 to the
    // ball's near side, where counting in lengths of the direction would give 1.25.
    const auto hit = world.raycast(Vec3(0, 0, 0), Vec3(0, 0, -2));  // length does not matter
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &moving);
    EXPECT_EQ(hit->collider, &ball);
    EXPECT_EQ(hit->rigidBody, moving.getComponent<RigidBody>());
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, -2.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, 1.0f, 1e-3f);

    const auto wall = world.raycast(Vec3(0.0f), Vec3(0, 0, 1));
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->layer, 1);
    EXPECT_EQ(wall->rigidBody, nullptr);
    EXPECT_NEAR(wall->distance, 1.5f, 1e-3f);
    EXPECT_NEAR(wall->normal.z, -1.0f, 1e-3f);
}

TEST_F(Raycasts, AllHitsComeNearestFirstOncePerCollider) {
    EXPECT_THAT(namesAlong(Vec3(0.0f), Vec3(0, 0, 1), kAllLayers),
                ElementsAre("wall1", "wall2", "wall3"));
    // From the far end the third wall is nearest. By order of joining wall1 would come before
    // wall3, so this result can only come from sorting by distance.
    EXPECT_THAT(namesAlong(Vec3(0, 0, 10), Vec3(0, 0, -1), LayerMask::of({1, 3})),
                ElementsAre("wall3", "wall1"));
    // 4.6 lies between the second face at 3.5 and the third at 5.5.
    const auto hits = world.raycastAll(Vec3(0.0f), Vec3(0, 0, 1), 4.6f);
    EXPECT_EQ(hits.size(), 2u) << "the limit cuts the third wall off";
}

TEST_F(Raycasts, TriggersCountOnlyWhenAskedFor) {
    // Its near face is at z = 0.9, in front of the first wall, so leaving triggers out or in
    // changes the first hit.
    SceneObject& zone = object("zone", Vec3(0, 0, 1));
    box(zone, Vec3(1, 1, 0.2f), true);
    EXPECT_EQ(firstAlong(Vec3(0.0f)), "wall1");
    EXPECT_EQ(firstAlong(Vec3(0.0f), Vec3(0, 0, 1), kUnlimitedDistance, kAllLayers, true), "zone");
}

TEST_F(Raycasts, ARayStartingInsideAColliderPassesThroughIt) {
    struct Case {
        const char* shape;
        std::function<void(SceneObject&)> make;
    };
    // The corners of a cube of side 2 around the origin, shared by the hull and the triangle mesh.
    // The faces list holds two triangles for each of the six sides.
    const std::vector<Vec3> cube = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                    {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    // Wound as the engine's meshes are: counter-clockwise seen from outside.
    const std::vector<std::uint32_t> faces = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 5, 1, 0, 4, 5,
                                              3, 2, 6, 3, 6, 7, 0, 7, 4, 0, 3, 7, 1, 6, 2, 1, 5, 6};
    const Case cases[] = {
        {"box", [this](SceneObject& o) { box(o, Vec3(2)); }},
        {"sphere", [this](SceneObject& o) { sphere(o, 1); }},
        {"capsule",
         [](SceneObject& o) { o.addComponent<CapsuleCollider>().setDirection(Axis::Z); }},
        {"cylinder", [](SceneObject& o) { o.addComponent<CylinderCollider>(); }},
        {"hull",
         [&](SceneObject& o) {
             auto& m = o.addComponent<MeshCollider>();
             m.setConvex(true);
             m.setMesh(cube, faces);
         }},
        {"triangle mesh",
         [&](SceneObject& o) { o.addComponent<MeshCollider>().setMesh(cube, faces); }},
        {"child of a body",
         [this](SceneObject& o) {
             body(o, 1, false);
             // The part sits at its parent's own position and carries the box the ray meets. The
             // parent's small box is moved 3 up, out of the ray's way, so the body has several
             // colliders while the ray starts inside just one.
             SceneObject& part = object("part", o.transform().position(), &o);
             box(part, Vec3(2));
             box(o, Vec3(0.5f), false).setCenter(Vec3(0, 3, 0));
         }},
    };
    for (const Case& c : cases) {
        SceneObject& tower = object("tower", Vec3(0, 0, -3));
        c.make(tower);
        // The ray starts at the shape's centre and has to go on to the wall behind it. The cast
        // from z = -6 below shows that the same shape is hit from outside, so the pass is not due
        // to a missing collider.
        EXPECT_EQ(firstAlong(Vec3(0, 0, -3)), "wall1") << c.shape;
        // Only the last case has a child. Its hit names the object that holds the collider, not
        // the one that holds the body.
        EXPECT_EQ(firstAlong(Vec3(0, 0, -6)), tower.childCount() ? "part" : "tower") << c.shape;
        scene.destroy(tower);
        steps(1);
    }
}

TEST_F(Raycasts, ZeroDirectionsAndShortRaysFindNothing) {
    EXPECT_EQ(firstAlong(Vec3(0.0f), Vec3(0.0f)), "nothing");
    // The first wall's face is 1.5 away, so 1.4 falls just short of it and 1.6 just reaches it.
    EXPECT_EQ(firstAlong(Vec3(0.0f), Vec3(0, 0, 1), 1.4f), "nothing");
    EXPECT_EQ(firstAlong(Vec3(0.0f), Vec3(0, 0, 1), 1.6f), "wall1");
    EXPECT_EQ(firstAlong(Vec3(0.0f), Vec3(0, 0, 1), 0.0f), "nothing");
}

TEST_F(Raycasts, InactiveAndDisabledCollidersAreNeverHitButNewOnesAreAtOnce) {
    SceneObject& near = object("near", Vec3(0, 0, 1));
    BoxCollider& c = box(near, Vec3(1, 1, 0.2f));
    EXPECT_EQ(firstAlong(Vec3(0.0f)), "near") << "joined this frame, before any step";
    near.setActive(false);
    EXPECT_EQ(firstAlong(Vec3(0.0f)), "wall1");
    // The object is made active again before its collider is disabled, so the next miss is due to
    // the collider's own switch alone.
    near.setActive(true);
    c.setEnabled(false);
    EXPECT_EQ(firstAlong(Vec3(0.0f)), "wall1");
    // Created inactive and given its collider afterwards, so it never joins. It covers z 0 to 1,
    // and the ray starts outside it at -1 so that starting inside cannot be what makes it pass.
    SceneObject& hidden = scene.createObject("hidden", nullptr, false);
    hidden.transform().setPosition(Vec3(0, 0, 0.5f));
    box(hidden);
    EXPECT_EQ(firstAlong(Vec3(0, 0, -1)), "wall1");
}

TEST_F(Raycasts, OverlapsFindWhatTouchesASphereOrABox) {
    SceneObject& zone = object("zone", Vec3(3, 0, 2));
    box(zone, Vec3(1), true);
    const auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found)
            out.push_back(c->object().name());
        return out;
    };
    // The sphere's centre is 0.5 from the faces at z = 2.5 and 3.5, so a radius of 1 touches both
    // walls and 0.4 touches neither. Both walls are equally far away; wall2 comes first because it
    // was made first.
    EXPECT_THAT(names(world.overlapSphere(Vec3(0, 0, 3), 1.0f)), ElementsAre("wall2", "wall1"))
        << "in the order they joined";
    EXPECT_THAT(names(world.overlapSphere(Vec3(0, 0, 3), 0.4f)), IsEmpty());
    EXPECT_THAT(names(world.overlapSphere(Vec3(0, 0, 3), 1.0f, LayerMask::of({1}))),
                ElementsAre("wall1"));
    // The walls end at x = 2, so only the trigger is near this point, and it is left out unless
    // asked for.
    EXPECT_THAT(names(world.overlapSphere(Vec3(3, 0, 2), 0.2f)), IsEmpty());
    EXPECT_THAT(names(world.overlapSphere(Vec3(3, 0, 2), 0.2f, kAllLayers, true)),
                ElementsAre("zone"));
    // A thin box between two walls touches neither until it is turned across them.
    EXPECT_THAT(names(world.overlapBox(Vec3(0, 0, 3), Vec3(0.1f, 0.1f, 0.4f))), IsEmpty());
    // With its long side along z the box reaches both inner faces. Turned 90 degrees about y, that
    // side lies along x, between the walls, and only the thin 0.1 side points towards them.
    EXPECT_THAT(names(world.overlapBox(Vec3(0, 0, 3), Vec3(0.1f, 0.1f, 1.2f))),
                ElementsAre("wall2", "wall1"));
    EXPECT_THAT(names(world.overlapBox(Vec3(0, 0, 3), Vec3(0.1f, 0.1f, 1.2f),
                                       Transform::fromEuler(Vec3(0, 90, 0)))),
                IsEmpty());
}

}  // namespace
}  // namespace tb::testing
