/*
 * Checks the list of quads and texts built from a scene, and that the painter gets it into the
 * renderer's frames. The tests place elements through the fixture, build the list for a given
 * window size and compare order, rects, colours and textures. A list is a snapshot, so it has to
 * be built again after a change to the scene. The last test runs the whole path instead, where a
 * scene step draws and the result is read back from the renderer's last frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/null_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/ui_overlay.hpp"
#include "engine/ui/ui_painter.hpp"
#include "engine/ui/ui_text.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace tb {
namespace {

using testing::kTopLeft;
using testing::quadsOf;
using testing::RectPlacement;
using testing::UiFixture;

// Rects pass through scales such as 2/3 that a float can't hold exactly, so they are compared to a
// thousandth of a pixel.
void expectRectNear(const PixelRect& a, const PixelRect& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.width, b.width, 1e-3f);
    EXPECT_NEAR(a.height, b.height, 1e-3f);
}

// Each element's image gets a red channel equal to its number, so the list's order shows.
void number(SceneObject& o, float n) {
    o.getComponent<UiImage>()->color = {n, 1, 1, 1};
}

// The numbers follow the drawing: a lower canvas first, then parent before child, and a whole
// subtree before the next sibling.
TEST(UiOverlay, ItemsComeInDrawOrderAndOnlyFromActiveObjects) {
    UiFixture f;
    // The fixture's canvas gets the higher sort order although it was created first, so 0.1 can
    // only lead the list if sorting beats scene order.
    f.canvas.getComponent<Canvas>()->sortOrder = 1;
    SceneObject& a = f.element("A", kTopLeft);
    number(a, 0.3f);
    number(f.element("AChild", kTopLeft, &a), 0.4f);
    SceneObject& hidden = f.element("Hidden", kTopLeft);
    number(hidden, 0.9f);
    hidden.setActive(false);
    number(f.element("B", kTopLeft), 0.5f);
    SceneObject& under = f.scene.createObject("UnderCanvas");
    under.addComponent<Canvas>().sortOrder = 0;
    number(f.element("OnLowerCanvas", kTopLeft, &under), 0.1f);

    std::vector<float> order;
    for (const OverlayQuad& q : quadsOf(buildUiOverlay(f.scene, {1920, 1080})))
        order.push_back(q.color.r);
    EXPECT_THAT(order, ::testing::ElementsAre(0.1f, 0.3f, 0.4f, 0.5f));
}

TEST(UiOverlay, RectsAreInWindowPixels) {
    UiFixture f;
    f.element("TopLeft", kTopLeft);
    f.element("Stretched", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-40, 90}});
    const auto quads = quadsOf(buildUiOverlay(f.scene, {1280, 720}));
    ASSERT_EQ(quads.size(), 2u);
    const float s = 2.0f / 3.0f;
    expectRectNear(quads[0].rect, {20 * s, 20 * s, 200 * s, 100 * s});
    // The bar is 1920 - 40 = 1880 units wide, or 1253.3 pixels, centred with 13.3 free on each
    // side. It is 60 pixels high and sits on the bottom edge, so its top is at y 660.
    expectRectNear(quads[1].rect, {20 * s, 720 - 90 * s, 1280 - 40 * s, 90 * s});
    EXPECT_EQ(quads[0].clip, PixelRect{}) << "the whole window";
}

// The state's colour is multiplied into the image's own, channel by channel. The uneven 0.5 green
// shows this: pressed it becomes 0.5 * 0.5 = 0.25, where a replaced colour would read 0.5.
TEST(UiOverlay, ButtonStateTintsItsImage) {
    UiFixture f;
    UiButton& b = f.button("Fire", kTopLeft);
    b.object().getComponent<UiImage>()->color = {1, 0.5f, 1, 1};
    b.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    b.disabledColor = {1, 1, 1, 0.5f};

    // Builds the overlay afresh on each call, so it sees the button's state at that moment.
    const auto colourNow = [&] { return quadsOf(buildUiOverlay(f.scene, {1920, 1080}))[0].color; };
    EXPECT_EQ(colourNow(), (Color{1, 0.5f, 1, 1}));
    f.press(1, {100, 60});
    EXPECT_EQ(colourNow(), (Color{0.5f, 0.25f, 0.5f, 1}));
    // The release comes first so that the next colour is due to the button being disabled, not to
    // a press still held.
    f.release(1, {100, 60});
    b.interactable = false;
    EXPECT_EQ(colourNow(), (Color{1, 0.5f, 1, 0.5f}));
}

TEST(UiOverlay, ButtonTintsTheImageItTargets) {
    UiFixture f;
    UiButton& b = f.button("Reload", kTopLeft);
    SceneObject& icon = f.element("Icon", kTopLeft, &b.object());
    // Once a target is set, the tint goes there and the button's own image keeps its plain white.
    // The icon comes second in the list because children are drawn after their parent.
    b.targetGraphic = Ref<UiImage>(icon.getComponent<UiImage>());
    b.interactable = false;
    const auto quads = quadsOf(buildUiOverlay(f.scene, {1920, 1080}));
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(quads[1].color, b.disabledColor);
    EXPECT_EQ(b.image(), icon.getComponent<UiImage>());
}

TEST(UiOverlay, TextScalesWithTheCanvasAndKeepsItsLook) {
    UiFixture f;
    // The panel has no image and so adds no item itself, but its scale still counts for the label
    // inside it.
    SceneObject& panel = f.element("Panel", testing::stretchAll(), nullptr, false);
    SceneObject& label = f.element("Money", kTopLeft, &panel, false);
    UiText& text = label.addComponent<UiText>();
    text.text = "1250";
    text.fontSize = 48;
    text.bold = true;
    text.hAlign = HAlign::Right;
    text.vAlign = VAlign::Bottom;
    text.shrinkToFit = true;
    text.color = {0, 1, 0, 1};
    f.element("Empty", kTopLeft, nullptr, false).addComponent<UiText>();

    auto items = buildUiOverlay(f.scene, {1280, 720});
    ASSERT_EQ(items.size(), 1u) << "an empty label draws nothing";
    // The item must hold a text, since std::get throws for any other kind.
    const auto& t = std::get<OverlayText>(items[0]);
    EXPECT_EQ(t.text, "1250");
    // The font size scales like the rects do: 48 * 2/3 = 32 pixels.
    EXPECT_NEAR(t.size, 32.0f, 1e-4f);
    EXPECT_EQ(t.face, FontFace::Bold);
    EXPECT_EQ(t.hAlign, HAlign::Right);
    EXPECT_EQ(t.vAlign, VAlign::Bottom);
    EXPECT_TRUE(t.shrinkToFit);
    EXPECT_EQ(t.color, (Color{0, 1, 0, 1}));
    const float s = 2.0f / 3.0f;
    expectRectNear(t.box, {20 * s, 20 * s, 200 * s, 100 * s});

    // A panel scaled down for its opening tween scales its labels too.
    panel.getComponent<UiRect>()->scale = {0.5f, 0.5f};
    // The panel shrinks about the window's centre (640, 360), so the label's left edge moves from
    // 13.33 to 640 - 626.67 / 2 = 326.67, which is 320 + 10 * s. The font halves along with the
    // box, from 32 to 16.
    items = buildUiOverlay(f.scene, {1280, 720});
    EXPECT_NEAR(std::get<OverlayText>(items[0]).size, 16.0f, 1e-4f);
    expectRectNear(std::get<OverlayText>(items[0]).box,
                   {320 + 10 * s, 180 + 10 * s, 100 * s, 50 * s});
}

std::shared_ptr<const Image> picture(int w, int h) {
    return std::make_shared<const Image>(w, h, Rgba8{255, 255, 255, 255});
}

TEST(UiOverlay, SpritesComeThroughTheLookupAndMayKeepTheirAspect) {
    UiFixture f;
    SceneObject& o = f.element("Icon", {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 300}});
    UiImage& image = *o.getComponent<UiImage>();
    // The picture is twice as wide as it is high. In a 300x300 rect the width decides, so it is
    // drawn 300x150 with (300 - 150) / 2 = 75 left free above and below.
    image.sprite = Sprite("tank", picture(200, 100));
    image.preserveAspect = true;
    f.element("Plain", kTopLeft);

    std::vector<std::string> asked;
    // The lookup turns a sprite into a texture handle and notes each name it is asked for. The
    // plain element has no sprite, so one entry in the list proves that it was skipped.
    const auto quads = quadsOf(buildUiOverlay(f.scene, {1920, 1080}, [&](const Sprite& s) {
        asked.push_back(s.name());
        return TextureHandle{7};
    }));
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_THAT(asked, ::testing::ElementsAre("tank"));
    EXPECT_EQ(quads[0].texture, TextureHandle{7});
    expectRectNear(quads[0].rect, {0, 75, 300, 150});
    EXPECT_EQ(quads[1].texture, TextureHandle{}) << "no sprite: a plain rect";
}

TEST(UiOverlay, FilledImageDrawsOnlyItsShownPart) {
    UiFixture f;
    UiImage& image = *f.element("Cooldown", kTopLeft).getComponent<UiImage>();
    image.fillMethod = FillMethod::Horizontal;
    image.setFillAmount(0.5f);
    auto quads = quadsOf(buildUiOverlay(f.scene, {1920, 1080}));
    ASSERT_EQ(quads.size(), 1u);
    // Half of the 200 unit width is shown, and the sprite's range is cut at 0.5 to match.
    expectRectNear(quads[0].rect, {20, 20, 100, 100});
    EXPECT_FLOAT_EQ(quads[0].uv.max.x, 0.5f);

    image.setFillAmount(0.0f);
    // The whole list is checked, not just its quads, because an empty image should leave no item
    // at all, not even one of zero width.
    EXPECT_TRUE(buildUiOverlay(f.scene, {1920, 1080}).empty());
}

TEST(UiPainter, EveryDrawnFrameCarriesTheUiWithSpriteTextures) {
    UiFixture f({1920, 1080});
    // The renderer's 1280x720 differs on purpose from the fixture's 1920x1080, so the test can
    // tell which size the painter lays out for.
    AssetCache assets;
    auto& render = f.scene.addSystem(std::make_unique<RenderSystem>(
        std::make_unique<NullRenderer>(PixelSize{1280, 720}), assets));
    addUiPainter(render, f.scene);
    // The cast holds because the system was given a NullRenderer just above; it gives access to
    // the recorded frame.
    auto& renderer = static_cast<NullRenderer&>(render.renderer());

    SceneObject& icon = f.element("Icon", kTopLeft);
    icon.getComponent<UiImage>()->sprite = Sprite("jet", picture(16, 16));
    f.scene.step(0.02);

    const auto quads = quadsOf(renderer.lastFrame().overlay);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_TRUE(quads[0].texture);
    const float s = 2.0f / 3.0f;
    expectRectNear(quads[0].rect, {20 * s, 20 * s, 200 * s, 100 * s});
    // Drawing also hands the renderer's size on to the pointer side. If the two differed, a press
    // would be tested against rects other than those on the screen.
    EXPECT_EQ(f.ui.windowSize(), (PixelSize{1280, 720})) << "presses are tested where drawn";
    EXPECT_EQ(f.hitName({100 * s, 50 * s}), "Icon");

    // A second frame shows that the overlay is replaced rather than added to, and that the sprite
    // keeps its texture handle from one frame to the next.
    f.scene.step(0.02);
    EXPECT_EQ(quadsOf(renderer.lastFrame().overlay).size(), 1u) << "one frame's UI, not two";
    EXPECT_EQ(quadsOf(renderer.lastFrame().overlay)[0].texture, quads[0].texture);
}

}  // namespace
}  // namespace tb
