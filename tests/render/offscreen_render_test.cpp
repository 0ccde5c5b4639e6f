// Renders small scenes offscreen on the real GL backend and checks pixels that must come out a
// certain way, rather than comparing against a stored picture.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/assets/generated/png_file.hpp"
#include "engine/assets/generated/textures.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/null_renderer.hpp"
#include "tests/render/test_scene.hpp"

namespace tb {
namespace {

using testing::pixelOf;
using testing::TestScene;

// Draws small scenes through GlRenderer into an offscreen frame of kSize, reads the pixels back
// and checks colours at chosen world points. One renderer serves the whole suite: the fixture
// creates it once, skips the tests if there is no GL context, and sets its size again before each
// test. Nothing else is reset, so graphics quality and uploaded resources carry over and the tests
// have to leave them in order. Comparisons between two pictures use the same camera, so a world
// point falls on the same pixel in both.
constexpr PixelSize kSize{320, 240};

// The sum of the three colour channels, from 0 for black to 765 for white; alpha is left out.
int brightness(Rgba8 p) {
    return p.r + p.g + p.b;
}

// A textured plane seen unlit from `height` straight above, so its texels come through exactly.
RenderFrame texturedPlaneFromAbove(MeshHandle plane, TextureHandle texture, float height) {
    RenderFrame frame;
    frame.camera.position = {0.0f, height, 0.0f};
    // A quarter turn about X swings the view from +Z to straight down. World +X stays to the right
    // and +Z becomes the top of the picture.
    frame.camera.rotation = glm::angleAxis(90.0f * kDegToRad, Vec3(1, 0, 0));
    MeshDraw draw;
    draw.mesh = plane;
    draw.material.mainTexture = texture;
    draw.material.unlit = true;
    frame.meshes.push_back(draw);
    return frame;
}

class OffscreenRender : public ::testing::Test {
protected:
    // Runs once before the first test. If no context can be made, renderer_ stays null and the
    // error text is kept for the skip message.
    static void SetUpTestSuite() {
        auto made = GlRenderer::createOffscreen(kSize);
        if (made) renderer_ = std::move(*made);
        error_ = made.error();
    }
    // Lets go of the renderer when the suite ends, rather than during the destruction of statics
    // at program exit.
    static void TearDownTestSuite() { renderer_.reset(); }

    void SetUp() override {
        // The macro also returns from SetUp, so the resize below never runs on a null renderer,
        // and the test's body is not run either.
        if (!renderer_) GTEST_SKIP() << "no offscreen OpenGL context here: " << error_;
        // Undoes a size that an earlier test may have set.
        renderer_->resize(kSize);
    }

    Renderer& renderer() { return *renderer_; }
    Image draw(const RenderFrame& frame) {
        renderer_->render(frame);
        return renderer_->readPixels();
    }
    // Projects a world point with the frame's camera and the renderer's present size. The image
    // must have been drawn with that same camera and size. The pixel shows whatever is in front
    // along that ray, so the probe point has to be one the camera really sees.
    Rgba8 pixelAt(const Image& image, const RenderFrame& frame, const Vec3& world) {
        const glm::ivec2 p = pixelOf(frame, renderer_->size(), world);
        EXPECT_TRUE(image.contains(p.x, p.y)) << "world point off screen";
        return image.at(p.x, p.y);
    }

    static std::unique_ptr<GlRenderer> renderer_;
    static std::string error_;
};

std::unique_ptr<GlRenderer> OffscreenRender::renderer_;
std::string OffscreenRender::error_;

TEST_F(OffscreenRender, SkyFillsTheTopAndShadesTowardsTheHorizon) {
    TestScene scene(renderer());
    const Image image = draw(scene.frame);
    // Row 0 is the top of the image, and rows count downwards.
    const Rgba8 top = image.at(kSize.width / 2, 0);
    const Rgba8 lower = image.at(kSize.width / 2, kSize.height / 5);
    EXPECT_GT(top.b, top.r + 60) << "the top of the frame is sky blue";
    EXPECT_GT(lower.r, top.r) << "nearer the horizon the sky turns to its horizon colour";
    EXPECT_EQ(top.a, 255);
}

TEST_F(OffscreenRender, FaceTowardsTheSunIsBrighterThanTheFaceAway) {
    TestScene scene(renderer());
    const Image image = draw(scene.frame);
    const Rgba8 lit = pixelAt(image, scene.frame, TestScene::litFace());
    const Rgba8 dark = pixelAt(image, scene.frame, TestScene::darkFace());
    // A factor of two is well beyond what rounding could cause, so the test holds without fixing
    // exact light values.
    EXPECT_GT(brightness(lit), brightness(dark) * 2);
    EXPECT_GT(lit.r, lit.g) << "the box keeps its red base colour";
}

TEST_F(OffscreenRender, BoxShadowDarkensTheGroundBehindIt) {
    TestScene scene(renderer());
    Image image = draw(scene.frame);
    const int shadowed = brightness(pixelAt(image, scene.frame, TestScene::shadowedGround()));
    const int sunlit = brightness(pixelAt(image, scene.frame, TestScene::sunlitGround()));
    // In whole numbers: sunlit ground of 300 asks for less than 210 in the shadow.
    EXPECT_LT(shadowed, sunlit * 7 / 10);

    // The same point without shadows must match open ground. That rules out fog or the angle of
    // the surface as the reason it was dark.
    scene.frame.light.shadows = false;
    image = draw(scene.frame);
    const int unshadowed = brightness(pixelAt(image, scene.frame, TestScene::shadowedGround()));
    EXPECT_NEAR(unshadowed, sunlit, 6)
        << "without shadows the same ground is as bright as open ground";
}

TEST_F(OffscreenRender, FarGroundFadesIntoTheFog) {
    TestScene scene(renderer());
    const Image image = draw(scene.frame);
    const Rgba8 far = pixelAt(image, scene.frame, TestScene::foggedGround());
    const Color fog = scene.frame.fog.color;
    // Fog colours run from 0 to 1 and pixels from 0 to 255. The 3 levels of slack cover rounding
    // and fog that is not quite complete.
    EXPECT_NEAR(far.r, fog.r * 255, 3);
    EXPECT_NEAR(far.g, fog.g * 255, 3);
    EXPECT_NEAR(far.b, fog.b * 255, 3);
}

TEST_F(OffscreenRender, RedLineCrossesTheScreenWhereItsPointsProject) {
    TestScene scene(renderer());
    LineStrip line;
    line.points = {{-5.0f, 0.5f, -3.0f}, {5.0f, 0.5f, -3.0f}};
    line.width = 0.3f;
    line.color = {1, 0, 0, 1};
    scene.frame.lines.push_back(line);
    const Image image = draw(scene.frame);
    // The samples lie between the two end points, so the ribbon has to be filled along its length
    // and not only at its ends.
    for (float x : {-3.0f, 0.0f, 2.5f}) {
        const Rgba8 on = pixelAt(image, scene.frame, {x, 0.5f, -3.0f});
        EXPECT_GT(on.r, 200) << "at x " << x;
        EXPECT_LT(on.g, 40) << "at x " << x;
        EXPECT_LT(on.b, 40) << "at x " << x;
    }
    // This point is 1.5 units from the line, far beyond the ribbon's half width of 0.15. Its green
    // shows that the ground is still visible there.
    const Rgba8 beside = pixelAt(image, scene.frame, {0.0f, 0.5f, -4.5f});
    EXPECT_GT(beside.g, 40) << "the ribbon is only as wide as asked";
}

TEST_F(OffscreenRender, DecalDarkensOnlyTheGroundInsideItsBox) {
    TestScene scene(renderer());
    const Vec3 centre{-3.0f, 0.0f, -2.0f};
    // The box is 2 deep around z -2, so it reaches from -3 to -1. This point at -4 is on the same
    // ground but outside it.
    const Vec3 outside{-3.0f, 0.0f, -4.0f};
    const Image before = draw(scene.frame);
    Decal scorch;
    scorch.position = centre;
    scorch.size = {2.0f, 1.0f, 2.0f};
    // Black at 0.9 leaves about a tenth of the ground's brightness, well below the half checked
    // for.
    scorch.color = {0, 0, 0, 0.9f};
    scene.frame.decals.push_back(scorch);
    const Image after = draw(scene.frame);

    EXPECT_LT(brightness(pixelAt(after, scene.frame, centre)),
              brightness(pixelAt(before, scene.frame, centre)) / 2);
    // The decal may not spill beyond its box; 3 steps of the summed brightness are allowed as
    // slack.
    EXPECT_NEAR(brightness(pixelAt(after, scene.frame, outside)),
                brightness(pixelAt(before, scene.frame, outside)), 3);
    // The camera is inside a big box: the far faces still cover the pixels.
    scene.frame.decals.back().size = {60.0f, 40.0f, 60.0f};
    // Half black leaves about half the brightness, so the limit of 8 / 10 has room to spare. The
    // outside point of before now lies inside the box.
    scene.frame.decals.back().color = {0, 0, 0, 0.5f};
    const Image inside = draw(scene.frame);
    EXPECT_LT(brightness(pixelAt(inside, scene.frame, outside)),
              brightness(pixelAt(before, scene.frame, outside)) * 8 / 10);
}

// The backend skips GL changes to what a frame before already set; each frame must still show
// what it asks for, whatever the frames before it drew or uploaded.
TEST_F(OffscreenRender, DecalSeenFromInsideItsBoxStillCoversTheGroundAfterAMirroredMesh) {
    TestScene scene(renderer());
    const Vec3 outside{-3.0f, 0.0f, -4.0f};
    // The box mirrored, far off to the right: the last solid batch winds the other way round.
    MeshDraw mirrored = scene.frame.meshes[1];
    mirrored.model = glm::translate(Mat4(1.0f), Vec3(8.0f, 1.0f, 4.0f)) *
                     glm::scale(Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f));
    // Added at the end so that its batch is the last solid one, just before the decals are drawn.
    scene.frame.meshes.push_back(mirrored);
    // This reference already contains the mirrored box, so the decal is the only difference
    // between the two images.
    const Image before = draw(scene.frame);
    Decal shade;
    shade.position = {-3.0f, 0.0f, -2.0f};
    shade.size = {60.0f, 40.0f, 60.0f};  // the camera is inside it
    shade.color = {0, 0, 0, 0.5f};
    scene.frame.decals.push_back(shade);
    const Image inside = draw(scene.frame);
    EXPECT_LT(brightness(pixelAt(inside, scene.frame, outside)),
              brightness(pixelAt(before, scene.frame, outside)) * 8 / 10);
}

TEST_F(OffscreenRender, MeshWhoseInstancesMoveAlongBetweenFramesStillDrawsAtItsPlace) {
    TestScene scene(renderer());
    const Image before = draw(scene.frame);
    // A second ground plane, hidden under the first and listed before everything: the box's
    // instances now come one later in the frame's list, in the shadow pass and the lit one.
    MeshDraw buried = scene.frame.meshes[0];
    // Five units below the ground and hidden by it, so the picture must not change at all.
    buried.model = glm::translate(Mat4(1.0f), Vec3(0.0f, -5.0f, 0.0f));
    scene.frame.meshes.insert(scene.frame.meshes.begin(), buried);
    const Image after = draw(scene.frame);
    for (const Vec3& seen :
         {TestScene::litFace(), TestScene::darkFace(), TestScene::shadowedGround()}) {
        // Compared exactly, with no tolerance: a box drawn with another mesh's instance would show
        // at one of these points, either on its faces or in its shadow.
        EXPECT_EQ(pixelAt(after, scene.frame, seen), pixelAt(before, scene.frame, seen));
    }
}

TEST_F(OffscreenRender, BatchesThatGrowAndShrinkFrameByFrameStillDrawAtTheirPlaces) {
    TestScene scene(renderer());
    const Image before = draw(scene.frame);
    // Each round starts again from this list, so the number of hidden planes is exactly the one in
    // the loop and does not add up.
    const std::vector<MeshDraw> shown = scene.frame.meshes;
    // Ground planes hidden under the first, in the ground's batch: it grows past the room it had
    // (and moves), grows a lot, then shrinks so far that the instance buffer is laid out afresh.
    for (const int buried : {1, 3, 2, 200, 1, 0, 5}) {
        SCOPED_TRACE(buried);
        scene.frame.meshes = shown;
        // Three hidden planes lie at y -5, -6 and -7. They share the ground's mesh and material
        // and so join its batch, which with 200 of them holds 201 instances.
        for (int i = 0; i < buried; ++i) {
            MeshDraw below = shown[0];
            below.model =
                glm::translate(Mat4(1.0f), Vec3(0.0f, -5.0f - static_cast<float>(i), 0.0f));
            scene.frame.meshes.insert(scene.frame.meshes.begin(), below);
        }
        const Image after = draw(scene.frame);
        for (const Vec3& seen :
             {TestScene::litFace(), TestScene::darkFace(), TestScene::shadowedGround()}) {
            EXPECT_EQ(pixelAt(after, scene.frame, seen), pixelAt(before, scene.frame, seen));
        }
    }
}

TEST_F(OffscreenRender, TextureUploadedBetweenFramesLeavesTheNextFramesSurfacesAsTheyWere) {
    Image red(1, 1), blue(1, 1);
    red.set(0, 0, {255, 0, 0, 255});
    blue.set(0, 0, {0, 0, 255, 255});
    const TextureHandle shown = renderer().createTexture(red, {true, false}, "red");
    const MeshHandle plane = renderer().createMesh(makePlane(Vec2(10.0f)), "plane");
    const RenderFrame frame = texturedPlaneFromAbove(plane, shown, 10.0f);
    const Vec3 middle{0.0f, 0.0f, 0.0f};
    const Rgba8 first = pixelAt(draw(frame), frame, middle);
    // Without this check the comparison below could pass on two frames that are equally wrong.
    ASSERT_GT(first.r, first.b + 100) << "the plane shows its red texture";
    // Uploading binds the new texture on the unit the last frame used last.
    const TextureHandle other = renderer().createTexture(blue, {true, false}, "blue");
    // The frame itself has not changed, so blue here would mean that the renderer took the red
    // texture to be still bound after the upload.
    EXPECT_EQ(pixelAt(draw(frame), frame, middle), first);
    // The renderer outlives the test, so whatever is uploaded here has to be released here.
    renderer().destroyTexture(other);
    renderer().destroyTexture(shown);
    renderer().destroyMesh(plane);
}

// How many pixels differ between two frames of the same size.
int differingPixels(const Image& a, const Image& b) {
    int differing = 0;
    // Walks the length of a and indexes b with it, so b must have at least as many pixels. A
    // difference in any channel counts the whole pixel once.
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        if (a.pixels[i] != b.pixels[i]) ++differing;
    return differing;
}

// A blue quad at (100, 100) whose clip keeps only its left half.
OverlayQuad clippedBlueQuad() {
    OverlayQuad clipped;
    clipped.rect = {100, 100, 40, 20};
    clipped.color = {0, 0, 1, 1};
    clipped.clip = {100, 100, 20, 20};
    return clipped;
}

// Yellow "HH" in a box at (200, 150).
OverlayText yellowLabel() {
    // Size and alignment are left at their defaults, and a test that depends on them sets them
    // itself.
    OverlayText label;
    label.text = "HH";
    label.box = {200, 150, 100, 60};
    label.color = {1, 1, 0, 1};
    return label;
}

// Two planes textured red and blue side by side in front of the box, a mirrored and a
// transparent box, a decal, effects and an overlay: a frame through every pass.
void addSomethingForEveryPass(TestScene& scene, MeshHandle plane, TextureHandle red,
                              TextureHandle blue) {
    // The planes float 0.05 above the ground. At exactly the same height the two surfaces would
    // compete in the depth test.
    for (const auto& [texture, x] : {std::pair{red, -2.5f}, std::pair{blue, 2.5f}}) {
        MeshDraw d;
        d.mesh = plane;
        d.material.mainTexture = texture;
        d.material.unlit = true;
        d.model = glm::translate(Mat4(1.0f), Vec3(x, 0.05f, -4.0f));
        scene.frame.meshes.push_back(d);
    }
    // Slot 1 is the scene's box. The draws above were added at the end, so the index still holds.
    MeshDraw mirrored = scene.frame.meshes[1];
    mirrored.model = glm::translate(Mat4(1.0f), Vec3(5.0f, 1.0f, 3.0f)) *
                     glm::scale(Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f));
    scene.frame.meshes.push_back(mirrored);
    MeshDraw glass;
    glass.mesh = scene.box;
    glass.material = {{1, 1, 1, 0.5f}, {}, {}, Vec2(1.0f), true, true, false};
    glass.model = glm::translate(Mat4(1.0f), Vec3(-4.0f, 1.0f, 0.0f));
    scene.frame.meshes.push_back(glass);
    scene.frame.decals.push_back({{1, 0, -5}, glm::identity<Quat>(), Vec3(3.0f), {}, {0, 0, 0, 1}});
    scene.frame.flashes.push_back({{-3.0f, 0.5f, -3.0f}, 1.0f, {1.0f, 0.8f, 0.4f, 1}});
    scene.frame.particles.push_back({{3.0f, 0.5f, -4.0f}, 1.0f, 0.0f, {0, 0, 1, 1}, {}});
    scene.frame.lines.push_back({{{-1, 1, -2}, {1, 2, -2}, {2, 1, -2}}, 0.1f, {1, 1, 1, 1}});
    // A text stands between two quads, one clipped and one not, so the overlay has to switch both
    // its kind of drawing and its clip within one frame.
    scene.frame.overlay = {clippedBlueQuad(), yellowLabel(),
                           OverlayQuad{{0, 0, 40, 20}, {1, 0, 0, 0.5f}, {}, {}, {}}};
}

// What a frame leaves set must not reach the next: a frame drawn again after others, with an
// upload between, is the same picture to the pixel on every level.
TEST_F(OffscreenRender, FrameDrawnAgainAfterOtherFramesIsTheSamePictureOnEveryLevel) {
    Image red(1, 1), blue(1, 1);
    red.set(0, 0, {255, 0, 0, 255});
    blue.set(0, 0, {0, 0, 255, 255});
    const TextureHandle redTexture = renderer().createTexture(red, {true, false}, "red");
    const TextureHandle blueTexture = renderer().createTexture(blue, {true, false}, "blue");
    const MeshHandle plane = renderer().createMesh(makePlane(Vec2(2.0f)), "plane");
    TestScene everything(renderer());
    addSomethingForEveryPass(everything, plane, redTexture, blueTexture);
    // Another frame: seen from elsewhere, its batches in another order, only some passes.
    TestScene other(renderer());
    // With the meshes reversed, the batches come in another order and the last state set differs
    // from that of the first frame.
    std::reverse(other.frame.meshes.begin(), other.frame.meshes.end());
    other.frame.camera.position = {6.0f, 8.0f, -6.0f};
    other.frame.flashes.push_back({{0.0f, 1.0f, 0.0f}, 2.0f, {1, 1, 1, 1}});
    // Its clip is a small square. If that clip stayed set, the next frame would be cut to it.
    other.frame.overlay = {OverlayQuad{{10, 10, 50, 50}, {0, 1, 0, 1}, {}, {}, {20, 20, 5, 5}}};

    // High comes last, so the renderer the tests share is left on that level.
    for (GraphicsQuality q :
         {GraphicsQuality::Low, GraphicsQuality::Medium, GraphicsQuality::High}) {
        SCOPED_TRACE(graphicsQualityName(q));
        renderer().setGraphicsQuality(q);
        // The reference is drawn afresh on each level, since pictures from different levels are
        // not expected to match.
        const Image first = draw(everything.frame);
        ASSERT_GT(pixelAt(first, everything.frame, {-2.5f, 0.05f, -4.0f}).r, 150)
            << "the red plane shows";
        ASSERT_GT(pixelAt(first, everything.frame, {2.5f, 0.05f, -4.0f}).b, 150)
            << "the blue plane shows";
        // The image is thrown away; this draw is only there to change the state the renderer
        // holds.
        draw(other.frame);
        const TextureHandle uploaded = renderer().createTexture(blue, {true, false}, "between");
        // Not one pixel may differ, as the same frame is drawn on the same level.
        EXPECT_EQ(differingPixels(draw(everything.frame), first), 0);
        renderer().destroyTexture(uploaded);
    }
    renderer().destroyTexture(redTexture);
    renderer().destroyTexture(blueTexture);
    renderer().destroyMesh(plane);
}

TEST_F(OffscreenRender, TextureOffsetScrollsWhatTheSurfaceShows) {
    // A red|green strip seen from straight above, unlit so colours come through exactly.
    Image stripes(2, 1);
    stripes.set(0, 0, {255, 0, 0, 255});
    stripes.set(1, 0, {0, 255, 0, 255});
    const TextureHandle texture = renderer().createTexture(stripes, {true, false}, "stripes");
    const MeshHandle plane = renderer().createMesh(makePlane(Vec2(10.0f)), "plane");

    RenderFrame frame = texturedPlaneFromAbove(plane, texture, 10.0f);

    // One point in each half of the strip, away from the border between the two colours, so
    // filtering does not mix them.
    const Vec3 a{-2.5f, 0.0f, 0.0f}, b{2.5f, 0.0f, 0.0f};
    Image image = this->draw(frame);
    const Rgba8 beforeA = pixelAt(image, frame, a);
    const Rgba8 beforeB = pixelAt(image, frame, b);
    ASSERT_NE(beforeA, beforeB) << "the two halves show the two texels";

    // The texture is two texels wide, so an offset of half its width moves it by one texel and the
    // colours change places.
    frame.meshes[0].material.mainTextureOffset = {0.5f, 0.0f};
    image = this->draw(frame);
    EXPECT_EQ(pixelAt(image, frame, a), beforeB);
    EXPECT_EQ(pixelAt(image, frame, b), beforeA);

    // A whole width only comes back to the start if the texture repeats at its edge.
    frame.meshes[0].material.mainTextureOffset = {1.0f, 0.0f};
    image = this->draw(frame);
    EXPECT_EQ(pixelAt(image, frame, a), beforeA) << "a whole turn comes back round";

    renderer().destroyTexture(texture);
    renderer().destroyMesh(plane);
}

TEST_F(OffscreenRender, DetailFadesIntoTheTexturesAverageByItsDistanceAndLowShowsOnlyThat) {
    // Two big checker cells a side, seen unlit from 30 m straight above: drawn large enough that
    // plain mipmapping would keep them apart.
    const Image checker = checkerTexture(64, 64, 2, {255, 255, 255, 255}, {0, 0, 0, 255});
    const TextureHandle texture = renderer().createTexture(checker, {}, "checker");
    const MeshHandle plane = renderer().createMesh(makePlane(Vec2(40.0f)), "plane");
    RenderFrame frame = texturedPlaneFromAbove(plane, texture, 30.0f);
    // The camera is 30 m up, and fog over that distance would lower the contrast being measured.
    frame.fog.enabled = false;
    // Two cells a side over a plane of 40 make cells of 20, so these points are at the centres of
    // two neighbouring cells.
    const Vec3 white{-10.0f, 0.0f, 10.0f}, black{10.0f, 0.0f, 10.0f};
    struct Seen {
        int contrast, mean;
    };
    // Sets the detail distance in the captured frame, draws it and compares the two cells. Each
    // call overwrites the distance, so the calls do not affect one another.
    const auto seen = [&](float detailDistance) {
        frame.meshes[0].material.detailDistance = detailDistance;
        const Image image = this->draw(frame);
        const int a = brightness(pixelAt(image, frame, white));
        const int b = brightness(pixelAt(image, frame, black));
        return Seen{std::abs(a - b), (a + b) / 2};
    };
    // White against black differs by 765 in summed brightness; more than 600 means the cells are
    // clearly apart.
    EXPECT_GT(seen(0.0f).contrast, 600) << "no detail distance: the texture as it is";
    EXPECT_GT(seen(200.0f).contrast, 600) << "well within its detail distance";
    // The plane is 30 m away, so a detail distance of 20 is already passed, while 200 is not.
    const Seen far = seen(20.0f);
    EXPECT_LT(far.contrast, 12) << "past its detail distance";
    // Half white and half black averages about 128 a channel, or 384 over three. This tells the
    // texture's average from a plane that merely turned one flat colour.
    EXPECT_NEAR(far.mean, 3 * 128, 12) << "the texture's average";
    renderer().setGraphicsQuality(GraphicsQuality::Low);
    EXPECT_LT(seen(200.0f).contrast, 12) << "low leaves the detail out";
    // The renderer is shared, so the level goes back to high for the tests that follow.
    renderer().setGraphicsQuality(GraphicsQuality::High);
    renderer().destroyTexture(texture);
    renderer().destroyMesh(plane);
}

TEST_F(OffscreenRender, TransparentMaterialShowsWhatIsBehindIt) {
    TestScene scene(renderer());
    const Vec3 probe = TestScene::sunlitGround();
    const Image before = draw(scene.frame);
    MeshDraw glass;
    glass.mesh = scene.box;
    glass.material = {{1, 1, 1, 0.5f}, {}, {}, Vec2(1.0f), true, true, false};
    // The box's centre is half a unit above the probe, so the camera looks through the box at that
    // patch of ground.
    glass.model = glm::translate(Mat4(1.0f), probe + Vec3(0, 0.5f, 0));
    scene.frame.meshes.push_back(glass);
    const Image after = draw(scene.frame);
    const int under = brightness(pixelAt(before, scene.frame, probe));
    const int through = brightness(pixelAt(after, scene.frame, probe));
    // One layer of white at alpha 0.5: ground of 300 becomes (300 + 765) / 2 = 532. If the box's
    // back faces were blended as well, the result would be three quarters white and fail.
    EXPECT_NEAR(through, (under + 3 * 255) / 2, 8) << "half white over the ground";
}

TEST_F(OffscreenRender, FlashAddsLightAndParticleCoversTheScene) {
    TestScene scene(renderer());
    const Vec3 flashAt{-3.0f, 0.5f, -3.0f}, puffAt{3.0f, 0.5f, -4.0f};
    const Image before = draw(scene.frame);
    scene.frame.flashes.push_back({flashAt, 1.0f, {1.0f, 0.8f, 0.4f, 1}});
    scene.frame.particles.push_back({puffAt, 1.0f, 0.0f, {0, 0, 1, 1}, {}});
    const Image after = draw(scene.frame);
    // The flash adds its light to what is there, so the pixel must gain brightness, not just
    // change colour.
    EXPECT_GT(brightness(pixelAt(after, scene.frame, flashAt)),
              brightness(pixelAt(before, scene.frame, flashAt)) + 150);
    const Rgba8 puff = pixelAt(after, scene.frame, puffAt);
    // Blue far above red means that the particle covers the scene behind it rather than adding to
    // it.
    EXPECT_GT(puff.b, puff.r + 100) << "the blue puff covers its centre";
}

TEST_F(OffscreenRender, OverlayQuadsAndTextUseWindowPixelsFromTheTopLeft) {
    TestScene scene(renderer());
    OverlayQuad red;
    red.rect = {0, 0, 40, 20};
    red.color = {1, 0, 0, 1};
    const OverlayQuad clipped = clippedBlueQuad();
    OverlayText label = yellowLabel();
    // Large centred letters give enough solid strokes to count, wherever exactly the font places
    // them.
    label.size = 48;
    label.hAlign = HAlign::Center;
    label.vAlign = VAlign::Middle;
    scene.frame.overlay = {red, clipped, label};
    const Image image = draw(scene.frame);

    EXPECT_EQ(image.at(5, 5), (Rgba8{255, 0, 0, 255}));
    // The same distance from the bottom edge must not be red; a frame with its y axis upside down
    // would fail here.
    EXPECT_NE(image.at(5, kSize.height - 5), (Rgba8{255, 0, 0, 255}));
    // Overlay colours come through exactly, without lighting or fog.
    EXPECT_EQ(image.at(110, 110), (Rgba8{0, 0, 255, 255}));
    EXPECT_NE(image.at(130, 110), (Rgba8{0, 0, 255, 255})) << "outside the clip nothing is drawn";

    // Glyph edges are blended with what is behind them and their exact places depend on the font.
    // So the test counts nearly pure yellow pixels in the label's box instead of probing single
    // ones.
    int yellow = 0;
    for (int y = 150; y < 210; ++y) {
        for (int x = 200; x < 300; ++x) {
            const Rgba8 p = image.at(x, y);
            if (p.r > 230 && p.g > 230 && p.b < 30) ++yellow;
        }
    }
    EXPECT_GT(yellow, 100) << "the label's strokes are drawn in its colour inside its box";
}

TEST_F(OffscreenRender, CullingDropsAnObjectBehindTheCamera) {
    TestScene scene(renderer());
    MeshDraw behind = scene.frame.meshes[1];
    behind.model = glm::translate(Mat4(1.0f), Vec3(0, 1, -30));
    scene.frame.meshes.push_back(behind);
    renderer().render(scene.frame);
    // The scene's two draws and the added one make three: meshDraws includes the culled one, which
    // is also counted on its own.
    EXPECT_EQ(renderer().stats().meshDraws, 3);
    EXPECT_EQ(renderer().stats().meshDrawsCulled, 1);
}

TEST_F(OffscreenRender, IssuedDrawsMatchWhatTheNullRendererPlans) {
    // Both renderers must have the same size, as the plan depends on the viewport.
    NullRenderer null(kSize);
    // Each scene uploads its meshes to its own renderer. Handles belong to the renderer that gave
    // them out, so one frame cannot serve both.
    TestScene glScene(renderer());
    TestScene nullScene(null);
    OverlayText score;
    score.text = "Score 1250";
    score.box = {10, 10, 200, 40};
    // Adds the same things to both frames, so that ribbons, decals, particles and text are counted
    // as well as meshes.
    for (RenderFrame* f : {&glScene.frame, &nullScene.frame}) {
        f->lines.push_back({{{-1, 1, -2}, {1, 2, -2}, {2, 1, -2}}, 0.1f, {1, 1, 1, 1}});
        f->decals.push_back({{0, 0, -3}, glm::identity<Quat>(), Vec3(1.0f), {}, {0, 0, 0, 1}});
        f->particles.push_back({{0, 2, -2}, 0.5f, 0.0f, {1, 1, 1, 1}, {}});
        f->overlay.push_back(score);
    }
    renderer().render(glScene.frame);
    null.render(nullScene.frame);
    // Compares the whole set of counts, which is what lets the null renderer's tests speak for the
    // draws issued here.
    EXPECT_EQ(renderer().stats(), null.stats());
}

TEST_F(OffscreenRender, ScreenshotIsAPngOfTheFrame) {
    TestScene scene(renderer());
    const Image frame = draw(scene.frame);
    const std::string path =
        (std::filesystem::path(::testing::TempDir()) / "render_test_scene.png").string();
    ASSERT_TRUE(writePng(frame, path).ok());
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, so the offset below can
    // step by 4; channels receives the file's own count.
    unsigned char* read = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(w, kSize.width);
    EXPECT_EQ(h, kSize.height);
    // A pixel off both centre lines, so a picture flipped either way would be read at a different
    // place.
    const int x = 37, y = 201;
    const Rgba8 expected = frame.at(x, y);
    // Rows follow one another from the top: (201 * 320 + 37) * 4 = 257428 bytes in. The cast comes
    // before the multiplication, so the sum is done in std::size_t.
    const unsigned char* p = read + (static_cast<std::size_t>(y) * w + x) * 4;
    EXPECT_EQ((Rgba8{p[0], p[1], p[2], p[3]}), expected);
    // stb allocated this buffer, so stb has to free it.
    stbi_image_free(read);
}

TEST_F(OffscreenRender, EveryGraphicsLevelDrawsTheSceneAtTheFullFrameSize) {
    TestScene scene(renderer());
    // The picture that each level is compared with, drawn before the loop sets a level.
    const Image high = draw(scene.frame);
    for (GraphicsQuality q :
         {GraphicsQuality::Low, GraphicsQuality::Medium, GraphicsQuality::High}) {
        SCOPED_TRACE(graphicsQualityName(q));
        renderer().setGraphicsQuality(q);
        const Image image = draw(scene.frame);
        // A level may render at a smaller scale inside, but the image handed back must have the
        // full size, or the probes below would read the wrong pixels.
        ASSERT_EQ(image.width, kSize.width);
        ASSERT_EQ(image.height, kSize.height);
        // A lower render scale blurs edges, but the sky and the lit box face are where they
        // were.
        for (const Vec3& at : {TestScene::litFace(), TestScene::sunlitGround()})
            EXPECT_NEAR(brightness(pixelAt(image, scene.frame, at)),
                        brightness(pixelAt(high, scene.frame, at)), 40);
        EXPECT_NEAR(brightness(image.at(kSize.width / 2, 2)),
                    brightness(high.at(kSize.width / 2, 2)), 6);
        const int shadowed = brightness(pixelAt(image, scene.frame, TestScene::shadowedGround()));
        const int sunlit = brightness(pixelAt(image, scene.frame, TestScene::sunlitGround()));
        // A shadow map size of 0 means the level draws no shadow pass, so the same spot must then
        // be as bright as open ground. The profile decides, and no level is named here.
        if (graphicsProfile(q).shadowMapSize > 0)
            EXPECT_LT(shadowed, sunlit - 30) << "the box still throws its shadow";
        else
            EXPECT_NEAR(shadowed, sunlit, 12) << "no shadows on this level";
    }
}

// Across a row of the sky, how many pixels are neither the sky nor the ribbon drawn over it.
int blendedPixels(const Image& image, int row, Rgba8 sky) {
    int blended = 0;
    for (int x = 0; x < image.width; ++x) {
        const Rgba8 p = image.at(x, row);
        // The sky is recognised by its summed brightness within 12 of the sample, and the ribbon
        // by being nearly black in each channel. What is neither must be a mixture of the two.
        const bool isSky = std::abs(brightness(p) - brightness(sky)) < 12;
        const bool isRibbon = p.r < 12 && p.g < 12 && p.b < 12;
        if (!isSky && !isRibbon) ++blended;
    }
    return blended;
}

TEST_F(OffscreenRender, OnHighAnEffectsEdgesBlendIntoWhatIsBehind) {
    // The effect relies on multisampling, which high has and low leaves off. The level is set here
    // because the renderer keeps the one it was last given.
    renderer().setGraphicsQuality(GraphicsQuality::High);
    TestScene scene(renderer());
    // Drawn without the ribbon to learn the plain sky colour. The sample is later taken from the
    // same row, since the sky changes with height.
    const Image sky = draw(scene.frame);
    // A black ribbon slanting across the sky, high above the box.
    scene.frame.lines.push_back({{{-30, 4.5f, 20}, {30, 7, 20}}, 1.2f, {0, 0, 0, 1}});
    const Image image = draw(scene.frame);
    const int row = kSize.height / 8;
    // If the ribbon missed this row there would be no edges to count, so the test stops here.
    ASSERT_LT(brightness(image.at(kSize.width / 2, row)), 30) << "the ribbon crosses the row";
    // A slanting ribbon has two edges in the row, and one blended pixel at each makes two. Hard
    // edges would give none.
    EXPECT_GE(blendedPixels(image, row, sky.at(kSize.width / 2, row)), 2)
        << "a pixel the ribbon's edge crosses shows both, on each side";
}

TEST_F(OffscreenRender, ResizeChangesTheFrameSize) {
    TestScene scene(renderer());
    // Another size and another shape, 2 to 1 instead of 4 to 3. The next test's SetUp puts the
    // size back.
    renderer().resize({100, 50});
    const Image image = draw(scene.frame);
    EXPECT_EQ(image.width, 100);
    EXPECT_EQ(image.height, 50);
    EXPECT_GT(image.at(50, 0).b, image.at(50, 0).r) << "the sky is still on top after a resize";
}

}  // namespace
}  // namespace tb
