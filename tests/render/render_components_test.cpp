// The scene side: render components on scene objects become the frame the renderer draws.
#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/generated/box_mesh.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/atmosphere.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/decal_projector.hpp"
#include "engine/render/flash_effect.hpp"
#include "engine/render/light.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/render_components.hpp"
#include "engine/render/trail_effect.hpp"

namespace tb {
namespace {

// A fixed step of 0.02 s, so durations in the tests turn into frame counts: 0.1 s is five steps
// and 50 steps are one second.
constexpr double kFrame = 1.0 / 50.0;

// Runs a real scene with a RenderSystem on top of a NullRenderer, so a test builds objects, steps
// the scene and reads back the frame that was handed to the renderer. Nothing reaches the frame
// until scene.step runs, so each change needs a step before its check.
class RenderScene : public ::testing::Test {
protected:
    RenderScene() {
        assets.define<MeshData>("box", [] { return makeBox(); });
        assets.define<Image>("scorch", [] { return Image(4, 4, {20, 20, 20, 255}); });
        // The plain pointer is taken before the renderer is moved into the system, since r is
        // empty afterwards. From then on the scene's system owns the renderer and null only looks
        // at it.
        auto r = std::make_unique<NullRenderer>(PixelSize{800, 600});
        null = r.get();
        system = &scene.addSystem(std::make_unique<RenderSystem>(std::move(r), assets));
    }

    // The name goes to the object alone; the mesh is the "box" asset whatever the object is
    // called. The renderer is returned so a test can change it or reach its object.
    MeshRenderer& addBox(const char* name, const Vec3& at) {
        SceneObject& o = scene.createObject(name);
        o.transform().setPosition(at);
        auto& m = o.addComponent<MeshRenderer>();
        m.mesh = "box";
        return m;
    }
    Camera& addCamera(const Vec3& at, float depth = 0) {
        SceneObject& o = scene.createObject("camera");
        o.transform().setPosition(at);
        auto& c = o.addComponent<Camera>();
        c.depth = depth;
        return c;
    }
    const RenderFrame& frame() const { return null->lastFrame(); }

    // Declared before the scene, so it is built first and destroyed last; the scene owns the
    // system that was constructed with this cache.
    AssetCache assets;
    Scene scene;
    NullRenderer* null = nullptr;
    RenderSystem* system = nullptr;
};

TEST_F(RenderScene, ActiveComponentsMakeUpTheFrame) {
    Camera& camera = addCamera({0, 3, -8});
    camera.fieldOfView = 45;
    camera.transform().setEulerAngles({15, 0, 0});
    SceneObject& sun = scene.createObject("sun");
    sun.transform().setEulerAngles({50, 30, 0});
    sun.addComponent<Light>().intensity = 1.2f;
    auto& air = scene.createObject("air").addComponent<Atmosphere>();
    air.fog = true;
    air.fogEnd = 120;
    MeshRenderer& box = addBox("crate", {1, 0.5f, 2});
    box.transform().setLocalScale({2, 1, 1});
    box.mainTexture = "scorch";
    box.color = {0.5f, 0.5f, 1, 1};
    // Two separate ways of not being drawn: here the object is inactive while its renderer stays
    // enabled, and on the next line the object is active while its renderer is off.
    addBox("hidden", {0, 0, 0}).object().setActive(false);
    addBox("switched off", {0, 0, 0}).setEnabled(false);

    scene.step(kFrame);

    ASSERT_EQ(null->framesRendered(), 1);
    EXPECT_EQ(frame().camera.verticalFovDegrees, 45.0f);
    EXPECT_EQ(frame().camera.position, Vec3(0, 3, -8));
    // Rotations are compared by where they send +z, the forward axis. A dot product of 1 between
    // unit vectors means the same direction, and this avoids comparing quaternion parts, where q
    // and -q are the same rotation.
    EXPECT_NEAR(glm::dot(frame().camera.rotation * Vec3(0, 0, 1), camera.transform().forward()),
                1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(frame().light.direction, sun.transform().forward()), 1.0f, 1e-5f);
    EXPECT_EQ(frame().light.intensity, 1.2f);
    EXPECT_TRUE(frame().fog.enabled);
    EXPECT_EQ(frame().fog.end, 120.0f);

    // Must be an ASSERT, because the next line indexes the list and an empty one would be read out
    // of bounds.
    ASSERT_EQ(frame().meshes.size(), 1u) << "inactive objects and disabled renderers draw nothing";
    const MeshDraw& d = frame().meshes[0];
    EXPECT_EQ(d.model, box.transform().localToWorld());
    EXPECT_EQ(d.material.baseColor, box.color);
    EXPECT_TRUE(d.material.mainTexture);
    EXPECT_EQ(null->drawnInstances(d.mesh), 1);
}

// The frame keeps its list of render components from frame to frame; every change to the scene
// between two frames still shows in the next one, in scene order.
TEST_F(RenderScene, EachFrameDrawsTheSceneAsItStandsThen) {
    // Each box is told apart by its red.
    auto drawn = [&] {
        // Each call steps one frame, so calling drawn() twice shows two successive frames, which
        // the delayed destroy further down relies on.
        scene.step(kFrame);
        std::vector<float> reds;
        for (const MeshDraw& d : frame().meshes)
            reds.push_back(d.material.baseColor.r);
        return reds;
    };
    auto box = [&](float red, SceneObject* parent = nullptr) -> MeshRenderer& {
        SceneObject& o = scene.createObject("box", parent);
        auto& m = o.addComponent<MeshRenderer>();
        m.mesh = "box";
        m.color.r = red;
        return m;
    };
    MeshRenderer& one = box(0.1f);
    MeshRenderer& two = box(0.2f);
    // Has no renderer yet but already holds its place after the first two boxes, so a renderer
    // added later must be drawn from that place.
    SceneObject& bare = scene.createObject("bare");
    EXPECT_EQ(drawn(), (std::vector<float>{0.1f, 0.2f}));

    one.object().setActive(false);
    two.setEnabled(false);
    EXPECT_EQ(drawn(), (std::vector<float>{}));
    one.object().setActive(true);
    two.setEnabled(true);
    EXPECT_EQ(drawn(), (std::vector<float>{0.1f, 0.2f}));

    // The renderer is added to an older object, and then a newer box is put under the first one.
    // The expected order walks the tree, parent before children: 0.1, its child 0.4, then 0.2,
    // then 0.3. Order of creation would have put 0.4 last.
    auto& late = bare.addComponent<MeshRenderer>();
    late.mesh = "box";
    late.color.r = 0.3f;
    box(0.4f, &one.object());
    EXPECT_EQ(drawn(), (std::vector<float>{0.1f, 0.4f, 0.2f, 0.3f}));

    // Reparenting puts this object after the existing child, so 0.3 moves ahead of 0.2. The
    // destroyed box is still drawn in the first frame and missing from the second, so its
    // reference must not be used after that.
    bare.transform().setParent(&one.object().transform());
    scene.destroy(two.object());  // at the end of the coming frame
    EXPECT_EQ(drawn(), (std::vector<float>{0.1f, 0.4f, 0.3f, 0.2f}));
    EXPECT_EQ(drawn(), (std::vector<float>{0.1f, 0.4f, 0.3f}));

    // Switched off, a parent takes its subtree with it, and only that.
    box(0.5f);
    one.object().setActive(false);
    EXPECT_EQ(drawn(), (std::vector<float>{0.5f}));
    one.object().setActive(true);
    // Only the child's own flag is cleared here, so the parent 0.1 and the sibling 0.4 stay while
    // 0.3 drops out.
    bare.setActive(false);
    EXPECT_EQ(drawn(), (std::vector<float>{0.1f, 0.4f, 0.5f}));
}

TEST_F(RenderScene, TheDeepestActiveCameraDrawsAndNoSunMeansNoDirectLight) {
    // Each camera stands at its own height, so the y of the drawn position tells which one was
    // chosen. Two share depth 5, and the tie goes to the one created first.
    addCamera({0, 1, 0}, 0);
    Camera& top = addCamera({0, 2, 0}, 5);
    addCamera({0, 3, 0}, 5);
    scene.step(kFrame);
    EXPECT_EQ(frame().camera.position.y, 2.0f) << "the first of the deepest";
    EXPECT_EQ(frame().light.intensity, 0.0f);
    EXPECT_FALSE(frame().light.shadows);

    // With the winner off, the other camera of depth 5 takes over, ahead of the one at depth 0.
    top.object().setActive(false);
    scene.step(kFrame);
    EXPECT_EQ(frame().camera.position.y, 3.0f);
}

TEST_F(RenderScene, AShakeMovesTheDrawnViewButNotTheCamerasObject) {
    Camera& camera = addCamera({0, 2, 0}, 1);
    camera.transform().setEulerAngles({0, 90, 0});  // looking along +x: its right is -z
    // The offset is measured along the camera's own axes. After a yaw of 90 degrees its right is
    // -z, so 0.5 to the right gives a world z of -0.5.
    camera.shakeOffset = {0.5f, 0.0f, 0.0f};
    // A negative x angle tips the view up. Two degrees raise forward by sin(2°), about 0.035,
    // which is why the check below asks for more than 0.03.
    camera.shakeDegrees = {-2.0f, 0.0f, 0.0f};
    scene.step(kFrame);
    EXPECT_NEAR(frame().camera.position.z, -0.5f, 1e-5f) << "along the camera's own right";
    EXPECT_EQ(camera.transform().position(), Vec3(0, 2, 0));
    const Vec3 forward = frame().camera.rotation * Vec3(0, 0, 1);
    EXPECT_GT(forward.y, 0.03f) << "tipped up";
}

TEST_F(RenderScene, EachObjectScrollsItsOwnBelt) {
    addCamera({0, 2, -10});
    MeshRenderer& left = addBox("belt L", {-1, 0, 0});
    // The copy is made from the left belt before either is scrolled, so both start with equal
    // materials and can share a batch.
    MeshRenderer& right =
        static_cast<MeshRenderer&>(*scene.instantiate(left.object()).getComponent<MeshRenderer>());
    right.transform().setPosition({1, 0, 0});
    scene.step(kFrame);
    EXPECT_EQ(null->lastPlan().opaqueBatches.size(), 1u) << "equal materials share one draw";

    // Only the copy is scrolled. The left belt must keep its zero offset, and the now different
    // materials split the single batch into two.
    right.mainTextureOffset.x += 0.1f;
    scene.step(kFrame);
    EXPECT_EQ(frame().meshes[0].material.mainTextureOffset, Vec2(0.0f));
    EXPECT_EQ(frame().meshes[1].material.mainTextureOffset, Vec2(0.1f, 0.0f));
    EXPECT_EQ(null->lastPlan().opaqueBatches.size(), 2u);
}

// Handles are kept from frame to frame; a name changed in play must still be drawn by its new
// mesh and texture, and a copy must not carry the original's.
TEST_F(RenderScene, AMeshOrTextureRenamedInPlayIsDrawnByItsNewName) {
    // The same geometry under a second name, so a different handle can only come from the name.
    assets.define<MeshData>("other box", [] { return makeBox(); });
    addCamera({0, 2, -10});
    MeshRenderer& box = addBox("box", {0, 0, 0});
    scene.step(kFrame);
    ASSERT_EQ(frame().meshes.size(), 1u);
    // Kept by value, to be compared with the handles of later frames.
    const MeshHandle first = frame().meshes[0].mesh;
    EXPECT_FALSE(frame().meshes[0].material.mainTexture);

    box.mesh = "other box";
    box.mainTexture = "scorch";
    scene.step(kFrame);
    ASSERT_EQ(frame().meshes.size(), 1u);
    EXPECT_NE(frame().meshes[0].mesh, first);
    EXPECT_TRUE(frame().meshes[0].material.mainTexture);

    // The names change back and the object is copied before the next step, while the last frame
    // drew "other box" with a texture. Both the original and the copy must go by the present
    // names: the first mesh handle again, and no texture.
    box.mesh = "box";
    box.mainTexture.clear();
    scene.instantiate(box.object());
    scene.step(kFrame);
    ASSERT_EQ(frame().meshes.size(), 2u);
    for (const MeshDraw& d : frame().meshes) {
        EXPECT_EQ(d.mesh, first);
        EXPECT_FALSE(d.material.mainTexture);
    }
}

TEST_F(RenderScene, UnknownAssetsAreLoggedOnceAndDrawNothing) {
    addCamera({0, 2, -10});
    addBox("odd", {0, 0, 0}).mesh = "no such mesh";
    // Capturing starts before the first step so that the message is seen. Two steps follow,
    // because a count of one after a single frame would not show that the second stays quiet.
    LogCapture log;
    scene.step(kFrame);
    scene.step(kFrame);
    EXPECT_EQ(log.count("no such mesh"), 1u);
    EXPECT_TRUE(frame().meshes.empty());
}

TEST_F(RenderScene, LinePointsAreWorldOrLocalPositions) {
    SceneObject& o = scene.createObject("preview");
    o.transform().setPosition({10, 0, 0});
    auto& line = o.addComponent<LineRenderer>();
    // The object stands at x = 10. As world positions the points are drawn unchanged; once
    // useWorldSpace is off, (0, 2, 5) comes out as (10, 2, 5).
    line.setPositions({{0, 1, 0}, {0, 2, 5}});
    line.width = 0.2f;
    scene.step(kFrame);
    ASSERT_EQ(frame().lines.size(), 1u);
    EXPECT_EQ(frame().lines[0].points[1], Vec3(0, 2, 5));
    EXPECT_EQ(frame().lines[0].width, 0.2f);

    line.useWorldSpace = false;
    scene.step(kFrame);
    EXPECT_EQ(frame().lines[0].points[1], Vec3(10, 2, 5));

    line.setPositions({{0, 1, 0}});
    scene.step(kFrame);
    EXPECT_TRUE(frame().lines.empty()) << "one point is no line";
}

TEST_F(RenderScene, DecalProjectsAlongItsForwardWithTheTextureTopUp) {
    SceneObject& o = scene.createObject("scorch");
    o.transform().setPosition({3, 0, 4});
    o.transform().setEulerAngles({90, 0, 0});  // forward points down, up points forward
    auto& projector = o.addComponent<DecalProjector>();
    // The projector's size is width, height and depth along forward, while the decal keeps its
    // depth in y. So (2, 3, 0.5) must arrive as (2, 0.5, 3).
    projector.size = {2, 3, 0.5f};
    projector.texture = "scorch";
    scene.step(kFrame);

    ASSERT_EQ(frame().decals.size(), 1u);
    const Decal& d = frame().decals[0];
    EXPECT_EQ(d.position, Vec3(3, 0, 4));
    EXPECT_EQ(d.size, Vec3(2, 0.5f, 3)) << "width, depth along the projection, height";
    EXPECT_TRUE(d.texture);
    // In the decal's own axes -y is the way it projects and +z is the top of the texture. The
    // rotation has to carry these onto the projector's forward and up, and x onto its right.
    const Vec3 projection = d.rotation * Vec3(0, -1, 0);
    const Vec3 textureTop = d.rotation * Vec3(0, 0, 1);
    EXPECT_NEAR(glm::dot(projection, Vec3(0, -1, 0)), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(textureTop, o.transform().up()), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(d.rotation * Vec3(1, 0, 0), o.transform().right()), 1.0f, 1e-5f);
}

TEST_F(RenderScene, FlashFadesThenSwitchesItsObjectOff) {
    // Created inactive so that the effect is fully set up before its first activation, which is
    // what starts the flash.
    SceneObject& muzzle = scene.createObject("FireFx", nullptr, false);
    auto& flash = muzzle.addComponent<FlashEffect>();
    flash.duration = 0.1f;
    flash.color = {1, 1, 1, 1};
    muzzle.setActive(true);
    scene.step(kFrame);
    ASSERT_EQ(frame().flashes.size(), 1u);
    const float firstAlpha = frame().flashes[0].color.a;
    scene.step(kFrame);
    EXPECT_LT(frame().flashes[0].color.a, firstAlpha);
    // With the two steps above this makes seven, or 0.14 s, well past the 0.1 s duration.
    for (int i = 0; i < 5; ++i)
        scene.step(kFrame);
    EXPECT_FALSE(muzzle.activeSelf()) << "the gun waits for this to fire again";
    EXPECT_TRUE(frame().flashes.empty());

    muzzle.setActive(true);
    scene.step(kFrame);
    EXPECT_EQ(frame().flashes.size(), 1u) << "every activation flashes again";
}

TEST_F(RenderScene, AMuzzleFlashThrowsItsTongueForwardAndMayStayWhereItStarted) {
    SceneObject& bullet = scene.createObject("bullet", nullptr, false);
    bullet.transform().setPosition({2, 1, 0});
    bullet.transform().setEulerAngles({0, 90, 0});  // forward is +X
    auto& flash = bullet.addComponent<FlashEffect>();
    flash.size = 1.0f;
    flash.length = 2.0f;
    flash.duration = 0.1f;
    flash.whenDone = EffectEnd::Nothing;
    for (const bool staysBehind : {false, true}) {
        SCOPED_TRACE(staysBehind ? "stays behind" : "follows");
        flash.staysBehind = staysBehind;
        // The order matters: the bullet is put at its start, switched off and on to begin a new
        // flash there, and only then moved. A flash that stays behind is drawn at z = 0, one that
        // follows at z = 5.
        bullet.transform().setPosition({2, 1, 0});
        bullet.setActive(false);
        bullet.setActive(true);
        bullet.transform().setPosition({2, 1, 5});  // flies off sideways
        scene.step(kFrame);
        // One glow for the flash itself, at index 0, and three for its tongue, listed from the
        // base to the tip.
        ASSERT_EQ(frame().flashes.size(), 4u) << "the flash and its tongue";
        const Vec3 at = frame().flashes[0].position;
        EXPECT_EQ(at, staysBehind ? Vec3(2, 1, 0) : Vec3(2, 1, 5));
        // Starts at the flash itself, so even the first glow of the tongue has to lie ahead of it.
        // With a length of 2 from x = 2, none may lie beyond x = 4, apart from a small rounding
        // margin.
        float lastX = at.x;
        for (std::size_t i = 1; i < frame().flashes.size(); ++i) {
            const Flash& f = frame().flashes[i];
            EXPECT_GT(f.position.x, lastX) << "each glow further along forward";
            EXPECT_LE(f.position.x, at.x + flash.length + 1e-4f);
            EXPECT_NEAR(f.position.z, at.z, 1e-4f);
            EXPECT_LT(f.size, frame().flashes[i - 1].size) << "narrowing to its tip";
            lastX = f.position.x;
        }
        EXPECT_TRUE(bullet.activeSelf()) << "a bullet's flash does not switch the bullet off";
    }
}

TEST_F(RenderScene, TrailFollowsItsObjectWidensAndFadesAndForgetsOldPoints) {
    SceneObject& shell = scene.createObject("shell", nullptr, false);
    auto& trail = shell.addComponent<TrailEffect>();
    trail.lifetime = 0.1f;  // five frames
    trail.startWidth = 0.2f;
    trail.endWidth = 1.0f;
    trail.startColor = {1, 1, 1, 1};
    trail.endColor = {0, 0, 0, 0};
    shell.setActive(true);
    scene.step(kFrame);
    // A line takes at least two points, so a strip after one step shows that activation itself
    // laid down a point.
    ASSERT_EQ(frame().lines.size(), 1u) << "the start point and the first frame's";
    // The shell moves one unit a frame, so z tells a point's age. With a lifetime of five frames
    // the strip reaches back from 20 to about 15, five or six points depending on how rounding
    // treats the oldest.
    for (int i = 1; i <= 20; ++i) {
        shell.transform().setPosition({0, 0, static_cast<float>(i)});
        scene.step(kFrame);
    }
    ASSERT_EQ(frame().lines.size(), 1u);
    const LineStrip& line = frame().lines[0];
    ASSERT_GE(line.points.size(), 5u);
    EXPECT_LE(line.points.size(), 6u) << "points older than the lifetime are gone";
    ASSERT_EQ(line.widths.size(), line.points.size());
    ASSERT_EQ(line.colors.size(), line.points.size());
    EXPECT_EQ(line.points.front(), Vec3(0, 0, 20)) << "newest at the object";
    EXPECT_FLOAT_EQ(line.widths.front(), 0.2f);
    EXPECT_FLOAT_EQ(line.colors.front().a, 1.0f);
    // Points run from newest to oldest, so along the strip z falls, the width grows from 0.2
    // towards 1 and the alpha fades towards 0.
    for (std::size_t i = 1; i < line.points.size(); ++i) {
        EXPECT_LT(line.points[i].z, line.points[i - 1].z);
        EXPECT_GT(line.widths[i], line.widths[i - 1]);
        EXPECT_LT(line.colors[i].a, line.colors[i - 1].a);
    }

    // The move happens while the shell is inactive. A point left from the first flight would show
    // up as a streak from z = 20 to the new place.
    shell.setActive(false);
    shell.transform().setPosition({50, 0, 0});
    shell.setActive(true);
    scene.step(kFrame);
    ASSERT_EQ(frame().lines.size(), 1u);
    for (const Vec3& p : frame().lines[0].points)
        EXPECT_EQ(p, Vec3(50, 0, 0)) << "a new flight starts a new trail";
}

TEST_F(RenderScene, ParticleBurstFliesFallsAndRemovesItsObjectWhenDone) {
    SceneObject& smoke = scene.createObject("impact", nullptr, false);
    smoke.transform().setPosition({0, 1, 0});
    smoke.transform().setEulerAngles({-90, 0, 0});  // forward points up
    auto& p = smoke.addComponent<ParticleEffect>();
    p.burstCount = 12;
    p.spreadAngle = 0;
    p.startSpeed = 5;
    p.gravity = 1;
    p.lifetime = 0.5f;
    p.whenDone = EffectEnd::Destroy;
    // Tells whether the object still exists. Once it tests false, smoke and p refer to something
    // destroyed and must not be touched.
    Ref<SceneObject> handle(smoke);
    smoke.setActive(true);
    // The burst is thrown by the activation itself, before any step has run.
    EXPECT_EQ(p.liveParticles(), 12u);

    scene.step(kFrame);
    ASSERT_EQ(frame().particles.size(), 12u);
    for (const Particle& q : frame().particles) {
        EXPECT_NEAR(q.position.x, 0.0f, 1e-4f)
            << "a cone of 0 degrees throws straight along forward";
        EXPECT_GT(q.position.y, 1.0f);
    }
    // Copied now, because the later steps replace the frame this particle is in.
    const float rising = frame().particles[0].position.y;
    for (int i = 0; i < 20; ++i)
        scene.step(kFrame);
    EXPECT_TRUE(handle) << "still flying at 0.42 s of a 0.5 s life";
    // Brings the total to 31 steps, or 0.62 s, past the 0.5 s lifetime.
    for (int i = 0; i < 10; ++i)
        scene.step(kFrame);
    EXPECT_FALSE(handle) << "gone once its last particle died";
    EXPECT_GT(rising, 1.0f);
}

TEST_F(RenderScene, LowerGraphicsDrawAShareOfTheParticlesLargerAndLeaveTheFlightAlone) {
    SceneObject& smoke = scene.createObject("impact", nullptr, false);
    auto& p = smoke.addComponent<ParticleEffect>();
    p.burstCount = 40;
    p.lifetime = 5;
    // A constant size keeps age out of the measurement, so any growth comes from the graphics
    // quality. The long lifetime keeps particles from dying during the test.
    p.startSize = p.endSize = 1;
    struct Case {
        GraphicsQuality quality;
        std::size_t drawn;
    };
    for (const Case c : {Case{GraphicsQuality::High, 40}, Case{GraphicsQuality::Medium, 30},
                         Case{GraphicsQuality::Low, 20}}) {
        null->setGraphicsQuality(c.quality);
        smoke.setActive(true);
        scene.step(kFrame);
        EXPECT_EQ(p.liveParticles(), 40u) << "every particle still flies";
        ASSERT_EQ(frame().particles.size(), c.drawn) << graphicsQualityName(c.quality);
        // Area goes with size squared. Drawing 30 of 40 needs a size of about 1.155 and drawing 20
        // about 1.414, both of which give 40 again.
        const float area =
            static_cast<float>(c.drawn) * frame().particles[0].size * frame().particles[0].size;
        EXPECT_NEAR(area, 40.0f, 0.5f) << "the drawn ones cover what all of them would";
        // Switching off clears the particles, so the next case starts from a fresh burst of 40 and
        // not on top of the last one.
        smoke.setActive(false);
    }
}

TEST_F(RenderScene, SteadyEmissionFollowsTheRate) {
    SceneObject& dust = scene.createObject("dust", nullptr, false);
    auto& p = dust.addComponent<ParticleEffect>();
    p.burstCount = 0;
    p.rate = 100;
    p.loop = true;
    // Longer than the one second simulated, so no particle dies and the live count equals the
    // number emitted: 100 per second for 1 s, with 2 to spare for rounding.
    p.lifetime = 10;
    dust.setActive(true);
    for (int i = 0; i < 50; ++i)
        scene.step(kFrame);  // one second
    EXPECT_NEAR(static_cast<double>(p.liveParticles()), 100.0, 2.0);
    EXPECT_FALSE(p.finished());
    dust.setActive(false);
    // Checked without a step in between: deactivation itself drops the particles.
    EXPECT_EQ(p.liveParticles(), 0u);
}

TEST_F(RenderScene, PaintersAddTheOverlayAndSpritesUploadOnce) {
    auto sprite = std::make_shared<const Image>(8, 8, Rgba8{255, 0, 0, 255});
    // The painter runs in each step and captures sprite by reference, so it picks up a later
    // reassignment. It also stays registered, so the scene must not be stepped once the test body
    // has ended.
    system->addPainter([&](RenderFrame& f, PixelSize window) {
        OverlayQuad q;
        q.rect = {0, 0, static_cast<float>(window.width), 10};
        q.texture = system->texture(sprite);
        f.overlay.push_back(q);
    });
    scene.step(kFrame);
    scene.step(kFrame);
    // One quad after two frames shows that the overlay starts empty each time and does not pile
    // up.
    ASSERT_EQ(frame().overlay.size(), 1u);
    EXPECT_EQ(std::get<OverlayQuad>(frame().overlay[0]).rect.width, 800.0f);
    EXPECT_EQ(null->liveTextures(), 1u);

    // Replacing the pointer lets go of the first image. The new one needs a texture of its own, so
    // a count of one means the old texture was released, where keeping it would give two.
    sprite = std::make_shared<const Image>(8, 8);
    scene.step(kFrame);
    EXPECT_EQ(null->liveTextures(), 1u) << "a sprite that is gone gives its texture back";
}

// Needs no scene, so it stands outside the fixture and fills the registry itself before looking
// anything up.
TEST(RenderComponentRegistry, EveryComponentIsRegisteredWithItsFields) {
    registerRenderComponents();
    const ComponentRegistry& registry = ComponentRegistry::instance();
    for (const char* name : {"Camera", "Light", "Atmosphere", "MeshRenderer", "LineRenderer",
                             "DecalProjector", "ParticleEffect", "FlashEffect", "TrailEffect"}) {
        const ComponentClass* c = registry.find(name);
        // Ends the test on a missing class, which is what allows the lookups after the loop to use
        // the result of find directly.
        ASSERT_NE(c, nullptr) << name;
        EXPECT_FALSE(c->fields.empty()) << name;
    }
    EXPECT_NE(registry.find("MeshRenderer")->field("mainTextureOffset"), nullptr);
    EXPECT_NE(registry.find("DecalProjector")->field("size"), nullptr);
    const FieldInfo* end = registry.find("FlashEffect")->field("whenDone");
    ASSERT_NE(end, nullptr);
    // The field's type carries the names of its enum values, so a change in the number of endings
    // has to be matched here.
    EXPECT_EQ(end->type->enumNames.size(), 3u);
}

}  // namespace
}  // namespace tb
