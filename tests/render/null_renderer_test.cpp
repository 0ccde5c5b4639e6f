// The null renderer plans every frame exactly as the GL backend would, so culling, batching and
// bad-input handling are tested here without a GL context.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.hpp"
#include "engine/render/null_renderer.hpp"
#include "tests/render/test_scene.hpp"

namespace tb {
namespace {

using testing::TestScene;

// Runs frames through NullRenderer and reads back what it planned: batches and instances from
// lastPlan(), counts from stats() and drawnInstances(), and refusals from the captured log. Each
// test has a renderer of its own, and most start from TestScene, which uploads a ground and a box
// and supplies a frame to alter. The plan and the counts describe the latest render() call, so a
// test renders first and reads afterwards. The helper here places a mesh by translation alone.
Mat4 at(const Vec3& p) {
    return glm::translate(Mat4(1.0f), p);
}

TEST(NullRenderer, RecordsTheDrawsOfTheLastFrame) {
    NullRenderer r({640, 480});
    TestScene scene(r);
    EXPECT_EQ(r.liveMeshes(), 2u);
    r.render(scene.frame);
    // The second render shows which numbers add up and which start again: framesRendered() reaches
    // 2, while the draw counts below are those of a single frame.
    r.render(scene.frame);

    EXPECT_EQ(r.framesRendered(), 2);
    EXPECT_EQ(r.lastFrame().meshes.size(), 2u);
    EXPECT_EQ(r.drawnInstances(scene.box), 1);
    EXPECT_EQ(r.drawnInstances(scene.ground), 1);
    EXPECT_EQ(r.lastPlan().viewport, (PixelSize{640, 480}));
    // Shadow casters, solid meshes and the sky.
    EXPECT_EQ(r.stats().drawCalls, 2 + 2 + 1);
    // The ground has 2 triangles and the box 12. Both are drawn in the shadow pass and again in
    // the lit pass, which makes 28, and the sky adds one more for 29.
    EXPECT_EQ(r.stats().triangles, (2 + 12) * 2 + 1);
    EXPECT_EQ(r.stats().shadowCasters, 2);

    r.destroyMesh(scene.box);
    EXPECT_EQ(r.liveMeshes(), 1u);
    // An image of the frame's size comes back even though there is no GL context.
    EXPECT_EQ(r.readPixels().width, 640);
}

// One box position and whether the camera should see it. The name becomes part of the test's name,
// so it has to be unique and made of letters, digits or underscores.
struct CullCase {
    const char* name;
    Vec3 position;
    bool visible;
};

class Culling : public ::testing::TestWithParam<CullCase> {};

TEST_P(Culling, KeepsOnlyWhatTheCameraCanSee) {
    NullRenderer r({400, 300});
    TestScene scene(r);  // camera at (0, 4, -10) looking along +Z, 20 degrees down
    // One draw is left, so the drawn and culled counts are each 0 or 1 and must add up to 1. Slot
    // 0 keeps its other settings and takes the box's mesh and a new place.
    scene.frame.meshes.resize(1);
    scene.frame.meshes[0].mesh = scene.box;
    scene.frame.meshes[0].model = at(GetParam().position);
    r.render(scene.frame);
    EXPECT_EQ(r.drawnInstances(scene.box), GetParam().visible ? 1 : 0);
    EXPECT_EQ(r.stats().meshDrawsCulled, GetParam().visible ? 0 : 1);
}

// The cases go past different sides of the view: behind, beyond the far plane, right, left and
// above. The straddling box must be kept, since dropping it would make objects vanish while part
// of them is still on screen.
INSTANTIATE_TEST_SUITE_P(Boxes, Culling,
                         ::testing::Values(CullCase{"InFront", {0, 1, 0}, true},
                                           CullCase{"BehindTheCamera", {0, 1, -25}, false},
                                           CullCase{"BeyondTheFarPlane", {0, 1, 700}, false},
                                           CullCase{"FarOffToTheRight", {60, 1, 0}, false},
                                           CullCase{"FarOffToTheLeft", {-60, 1, 0}, false},
                                           CullCase{"StraddlingTheLeftEdge", {-8.3f, 1, 0}, true},
                                           CullCase{"AboveTheView", {0, 30, -5}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NullRenderer, ShadowCastersAreCulledAgainstTheLightNotTheCamera) {
    NullRenderer r;
    TestScene scene(r);
    scene.frame.meshes.resize(1);
    scene.frame.meshes[0].mesh = scene.box;
    // Just behind the camera: out of view, yet its shadow reaches the ground in view.
    scene.frame.meshes[0].model = at({0, 1, -11});
    r.render(scene.frame);
    // The same draw counts as culled for the camera and still appears as a shadow caster, so the
    // two passes select their meshes separately.
    EXPECT_EQ(r.stats().meshDrawsCulled, 1);
    EXPECT_EQ(r.stats().shadowCasters, 1);

    // From here on one condition at a time is changed and then put back before the next, so each
    // count of 0 has a single cause.
    scene.frame.meshes[0].castShadows = false;
    r.render(scene.frame);
    EXPECT_EQ(r.stats().shadowCasters, 0);
    scene.frame.meshes[0].castShadows = true;
    scene.frame.meshes[0].material.transparent = true;
    r.render(scene.frame);
    EXPECT_EQ(r.stats().shadowCasters, 0) << "transparent things throw no shadow";
    scene.frame.meshes[0].material.transparent = false;
    scene.frame.light.shadows = false;
    r.render(scene.frame);
    EXPECT_EQ(r.stats().shadowCasters, 0);
    EXPECT_TRUE(r.lastPlan().shadowBatches.empty());
}

TEST(NullRenderer, AFullMapOfRepeatedObjectsStaysWellUnderTheDrawBudget) {
    NullRenderer r;
    TestScene scene(r);
    // A second mesh, so that the 400 objects cannot all fall into one batch per colour.
    const MeshHandle cylinder = r.createMesh(makeBox(Vec3(0.5f, 3.0f, 0.5f)), "tower");
    scene.frame.camera.position = {0, 60, -60};
    scene.frame.camera.rotation = glm::angleAxis(40.0f * kDegToRad, Vec3(1, 0, 0));
    const Color colours[] = {{0.6f, 0.6f, 0.6f, 1}, {0.3f, 0.5f, 0.3f, 1}, {0.5f, 0.4f, 0.3f, 1}};
    // Twenty to a row, four units apart: object 45 is at x = 5 * 4 - 40 = -20 and z = 2 * 4 - 20 =
    // -12. Since 2 and 3 share no factor, i % 2 and i % 3 together reach all six pairs of mesh and
    // colour.
    for (int i = 0; i < 400; ++i) {
        MeshDraw d;
        d.mesh = i % 2 ? scene.box : cylinder;
        d.material.baseColor = colours[i % 3];
        d.model = at({static_cast<float>(i % 20) * 4.0f - 40.0f, 0.0f,
                      static_cast<float>(i / 20) * 4.0f - 20.0f});
        scene.frame.meshes.push_back(d);
    }
    r.render(scene.frame);
    const FramePlan& plan = r.lastPlan();
    int instances = 0;
    for (const MeshBatch& b : plan.opaqueBatches)
        instances += b.instanceCount;
    // The 400 objects plus the scene's own ground and box make 402. Each is either in an opaque
    // batch or counted as culled, so none is lost or drawn twice.
    EXPECT_EQ(instances, 402 - r.stats().meshDrawsCulled);
    EXPECT_EQ(plan.opaqueBatches.size(), 2u + 6u)
        << "the scene's ground and box, then two meshes in three colours";
    EXPECT_LT(r.stats().drawCalls, 30);
}

// The grouping keeps its storage from frame to frame: nothing an earlier frame grouped, with
// more groups or fewer, may show in the next.
TEST(NullRenderer, EachFrameGroupsItsOwnDrawsInTheOrderTheyFirstCome) {
    NullRenderer r;
    TestScene scene(r);
    struct Round {
        int groups;
        int firstShade;  // shades of red, one a group, from this one on
    };
    // The rounds shrink, grow and shrink again, and their shades overlap: 0 to 99, 20 to 59, 70 to
    // 219, then 0 to 2. A group left over from an earlier round could therefore match a new draw
    // or show up as an extra batch.
    for (const Round round : {Round{100, 0}, Round{40, 20}, Round{150, 70}, Round{3, 0}}) {
        SCOPED_TRACE(round.groups);
        RenderFrame frame = scene.frame;
        frame.meshes.clear();
        // In the round {40, 20}, group 5 gets the red value 25 / 1000 = 0.025. Groups differ in
        // this value alone.
        auto shade = [&](int group) { return static_cast<float>(round.firstShade + group) / 1e3f; };
        // Goes through the groups three times in turn, as in 0 1 2 0 1 2 0 1 2. Members of a group
        // are never neighbours in the list, so merging only adjacent draws would not give three
        // instances a batch.
        for (int i = 0; i < 3 * round.groups; ++i) {
            MeshDraw d;
            d.mesh = scene.box;
            d.material.baseColor = {shade(i % round.groups), 0, 0, 1};
            d.model = at(TestScene::kBoxCentre);
            frame.meshes.push_back(d);
        }
        r.render(frame);
        const std::vector<MeshBatch>& batches = r.lastPlan().opaqueBatches;
        ASSERT_EQ(batches.size(), static_cast<std::size_t>(round.groups));
        for (int g = 0; g < round.groups; ++g) {
            // Batch g must hold the shade that came g-th in the frame, so the grouping may not
            // reorder the batches.
            EXPECT_EQ(batches[g].material.baseColor.r, shade(g));
            EXPECT_EQ(batches[g].instanceCount, 3);
        }
        EXPECT_EQ(r.lastPlan().shadowBatches.size(), 1u) << "the shadow map ignores the surface";
    }
}

TEST(NullRenderer, ObjectsThatDifferInTheirSurfaceOrWindingAreNotMerged) {
    NullRenderer r;
    TestScene scene(r);
    scene.frame.meshes.resize(1);
    // Builds the same draw each time and then applies one change, so a separate batch can only
    // come from that change.
    auto draw = [&](auto change) {
        MeshDraw d;
        d.mesh = scene.box;
        d.model = at({1, 1, 0});
        change(d);
        return d;
    };
    scene.frame.meshes = {
        draw([](MeshDraw&) {}),
        draw([](MeshDraw&) {}),
        draw([](MeshDraw& d) {
            d.material.mainTextureOffset = {0.25f, 0};
        }),  // another tank's belt
        draw([](MeshDraw& d) { d.material.unlit = true; }),
        draw([](MeshDraw& d) { d.model = glm::scale(d.model, Vec3(-1, 1, 1)); }),
    };
    r.render(scene.frame);
    const auto& batches = r.lastPlan().opaqueBatches;
    // The first two draws are identical and merge. The texture offset, the unlit flag and the
    // mirroring each need a batch of their own, which makes four.
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].instanceCount, 2);
    // A scale of -1 on one axis turns the triangles' winding round, so this draw cannot share a
    // front-face setting with the others.
    EXPECT_TRUE(batches[3].mirrored);
    // The mirrored draw is in this one shadow batch too, so winding does not split the shadow
    // pass.
    EXPECT_EQ(r.lastPlan().shadowBatches.size(), 1u) << "the shadow map ignores the surface";
}

TEST(NullRenderer, TransparentDrawsGoBackToFrontAndNeighboursShareADraw) {
    NullRenderer r;
    TestScene scene(r);
    scene.frame.meshes.clear();
    Material glass;
    glass.transparent = true;
    glass.baseColor.a = 0.5f;
    Material smoke = glass;
    smoke.baseColor = {0.2f, 0.2f, 0.2f, 0.5f};
    // Sorted by distance the list is glass 30, glass 20, smoke 10, glass 5. Only neighbours in
    // that order may merge: if the glass at 5 joined the first batch, it would be drawn before the
    // smoke behind it and blend wrongly.
    for (auto [z, material] :
         {std::pair{5.0f, glass}, {20.0f, glass}, {10.0f, smoke}, {30.0f, glass}}) {
        scene.frame.meshes.push_back({scene.box, material, at({0, 1, z}), true});
    }
    r.render(scene.frame);
    const FramePlan& plan = r.lastPlan();
    ASSERT_EQ(plan.transparentBatches.size(), 3u);
    EXPECT_EQ(plan.transparentBatches[0].instanceCount, 2)
        << "z 30 and z 20 side by side in the order";
    // Batches point into one shared instance array through firstInstance. Column 3 of a glm matrix
    // holds the translation, so its z is where the object stands.
    EXPECT_EQ(plan.instances[plan.transparentBatches[0].firstInstance].model[3].z, 30.0f);
    EXPECT_EQ(plan.transparentBatches[1].material, smoke);
    EXPECT_EQ(plan.instances[plan.transparentBatches[2].firstInstance].model[3].z, 5.0f);
}

TEST(NullRenderer, DrawsOfUnknownMeshesAreSkippedWithOneWarning) {
    NullRenderer r;
    TestScene scene(r);
    // The frame still holds the handle of the destroyed box, which is the case being tested.
    r.destroyMesh(scene.box);
    LogCapture log;
    r.render(scene.frame);
    // A second frame with the same dead handle must not warn again, or the log would fill up at
    // frame rate.
    r.render(scene.frame);
    EXPECT_EQ(log.count("never uploaded or is destroyed"), 1u);
    EXPECT_EQ(r.drawnInstances(scene.box), 0);
    EXPECT_EQ(r.drawnInstances(scene.ground), 1);
}

TEST(NullRenderer, FlattenedObjectsAreNotDrawn) {
    NullRenderer r;
    TestScene scene(r);
    // A scale of 0 on y makes the matrix singular: it has no inverse, and the box has no volume
    // left. The slot is the box's, as the check below relies on.
    scene.frame.meshes[1].model = glm::scale(at({0, 1, 0}), Vec3(1, 0, 1));
    r.render(scene.frame);
    EXPECT_EQ(r.drawnInstances(scene.box), 0);
}

// One way to spoil a mesh and the words the log must then contain. breakIt is a plain function
// pointer, so the lambdas given for it cannot capture anything.
struct BadMesh {
    const char* name;
    void (*breakIt)(MeshData&);
    const char* reason;
};

class BrokenMeshes : public ::testing::TestWithParam<BadMesh> {};

TEST_P(BrokenMeshes, AreRefusedWithTheirNameAndWhy) {
    NullRenderer r;
    // Starts from a whole box, so the refusal can only come from the one thing that breakIt
    // changes.
    MeshData mesh = makeBox();
    GetParam().breakIt(mesh);
    LogCapture log;
    EXPECT_FALSE(r.createMesh(mesh, "turret"));
    EXPECT_TRUE(log.contains("mesh 'turret'")) << log.lines().front();
    EXPECT_TRUE(log.contains(GetParam().reason)) << log.lines().front();
    // A refused mesh must leave nothing behind in the renderer's count.
    EXPECT_EQ(r.liveMeshes(), 0u);
}

// An empty index list has a case of its own because 0 is a multiple of 3 and would pass that
// check. For a bad index the message must give both its position in the list and the vertex it
// asks for.
INSTANTIATE_TEST_SUITE_P(
    Meshes, BrokenMeshes,
    ::testing::Values(BadMesh{"NoVertices", [](MeshData& m) { m.vertices.clear(); }, "no vertices"},
                      BadMesh{"NoIndices", [](MeshData& m) { m.indices.clear(); }, "index count 0"},
                      BadMesh{"PartTriangle", [](MeshData& m) { m.indices.pop_back(); },
                              "multiple of 3"},
                      BadMesh{"IndexPastTheEnd", [](MeshData& m) { m.indices[4] = 999; },
                              "index 4 points at vertex 999"},
                      BadMesh{"NotANumber",
                              [](MeshData& m) {
                                  // One component that is not a number is enough to refuse the
                                  // mesh, and the message must name the vertex it belongs to.
                                  m.vertices[2].position.y =
                                      std::numeric_limits<float>::quiet_NaN();
                              },
                              "vertex 2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NullRenderer, ImagesThatAreNotWholeAreRefused) {
    NullRenderer r;
    LogCapture log;
    // A 4 by 4 image needs 16 pixels; with one taken away its size and its data no longer agree.
    Image broken(4, 4);
    broken.pixels.pop_back();
    EXPECT_FALSE(r.createTexture(broken, {}, "scorch"));
    EXPECT_FALSE(r.createTexture(Image(), {}, "empty"));
    EXPECT_TRUE(log.contains("texture 'scorch'"));
    EXPECT_TRUE(log.contains("texture 'empty'"));
    EXPECT_TRUE(r.createTexture(Image(2, 2), {}, "fine"));
    // Only the whole image counts as live, so the two refused ones took no place.
    EXPECT_EQ(r.liveTextures(), 1u);
}

TEST(NullRenderer, AShorterDrawDistanceLeavesOutFarThingsAndHidesTheCutInFog) {
    NullRenderer r;
    const MeshHandle box = r.createMesh(makeBox(Vec3(2.0f)));
    RenderFrame frame;
    frame.camera.farPlane = 500.0f;
    frame.sky.horizon = {0.7f, 0.8f, 0.9f, 1};
    // The share of the far plane that low keeps. It is read from the profile, so the boxes below
    // stay on either side of the cut if that share is tuned.
    const float lowReach =
        frame.camera.farPlane * graphicsProfile(GraphicsQuality::Low).drawDistance;
    // One box well within low's reach, one between its reach and the far plane.
    for (float z : {lowReach * 0.5f, (lowReach + frame.camera.farPlane) * 0.5f})
        frame.meshes.push_back({box, {}, glm::translate(Mat4{1.0f}, Vec3(0, 0, z))});
    struct Case {
        GraphicsQuality quality;
        int drawn;
    };
    // The same renderer changes level between frames, so the setting has to act on the very next
    // plan.
    for (const Case c : {Case{GraphicsQuality::High, 2}, Case{GraphicsQuality::Low, 1}}) {
        r.setGraphicsQuality(c.quality);
        r.render(frame);
        const FramePlan& plan = r.lastPlan();
        EXPECT_EQ(r.drawnInstances(box), c.drawn) << graphicsQualityName(c.quality);
        if (c.quality == GraphicsQuality::High) {
            EXPECT_FALSE(plan.fog.enabled) << "the frame's own fog, which is off";
        } else {
            // The frame left its fog off; the shortened distance turns it on in the plan.
            EXPECT_TRUE(plan.fog.enabled);
            // Fog must be complete no later than the cut, or objects would pop out while still
            // visible. The small slack allows for float rounding.
            EXPECT_LE(plan.fog.end, lowReach + 1e-3f);
            // With the horizon's colour, what fades out merges into the sky behind it.
            EXPECT_EQ(plan.fog.color, frame.sky.horizon);
        }
    }
}

TEST(NullRenderer, DecalsAndEffectsOutOfViewAreLeftOut) {
    NullRenderer r;
    TestScene scene(r);
    const TextureHandle scorch = r.createTexture(Image(8, 8), {}, "scorch");
    // Two scorch decals in view, one behind the camera, and one without a texture, which falls
    // back to the built-in soft spot and so needs a second batch.
    scene.frame.decals = {{{0, 0, 0}, glm::identity<Quat>(), Vec3(2), scorch, {}},
                          {{3, 0, 1}, glm::identity<Quat>(), Vec3(2), scorch, {}},
                          {{0, 0, -40}, glm::identity<Quat>(), Vec3(2), scorch, {}},
                          {{1, 0, 2}, glm::identity<Quat>(), Vec3(2), {}, {}}};
    scene.frame.particles = {{{0, 1, 0}, 1.0f, 0, {}, {}}, {{1, 1, 0}, 0.0f, 0, {}, {}}};
    // The first line has a single point and the second has the same point twice. Neither has a
    // length to draw.
    scene.frame.lines = {{{{0, 1, 0}}, 0.1f, {}}, {{{0, 1, 0}, {0, 1, 0}}, 0.1f, {}}};
    r.render(scene.frame);
    const FramePlan& plan = r.lastPlan();
    ASSERT_EQ(plan.decalBatches.size(), 2u) << "one per texture";
    EXPECT_EQ(plan.decalBatches[0].instanceCount, 2) << "the one behind the camera is culled";
    EXPECT_EQ(plan.decalBatches[1].texture.builtin, BuiltinTexture::SoftSpot);
    ASSERT_EQ(plan.effectBatches.size(), 1u) << "no ribbon from one point, no sprite of size 0";
    // One quad of six indices: only the particle of size 1 is left.
    EXPECT_EQ(plan.effectBatches[0].indexCount, 6);
}

}  // namespace
}  // namespace tb
