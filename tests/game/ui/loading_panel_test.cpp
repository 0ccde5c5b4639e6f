// The loading panel in the game's own scene: its bar fills over the sequence beside the
// "Loading" steps, and its tip and return lines stay inside the window at every layout.
#include <gtest/gtest.h>

#include <variant>

#include "engine/render/font_atlas.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_overlay.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/game/support/ui_fixtures.hpp"

namespace game::testing {
namespace {

float fill(const MenuWorld& world) {
    return world.component<tb::UiImage>("LoadingPanel/Bar/Fill").fillAmount();
}

TEST(LoadingPanel, TheBarFillsOverTheSequence) {
    MenuWorld world;
    world.bootGame();
    // The start menu has to be closed first, and a second is allowed for that, so the press below
    // reaches the garage's Play button.
    world.component<tb::UiAnimator>("StartMenu").setBool("Open", false);
    world.seconds(1);
    ASSERT_TRUE(world.tap("Garage/PlayButton", 1));
    world.ticks(1);
    ASSERT_TRUE(world.shown("LoadingPanel"));
    EXPECT_LT(fill(world), 0.05f);
    struct Step {
        double at;
        const char* text;
        float fill;
    };
    // The bar follows time over a sequence of four seconds: 1.5 / 4 = 0.375, 2.5 / 4 = 0.625 and
    // 3.5 / 4 = 0.875.
    const Step steps[] = {
        {1.5, "Loading.", 0.375f}, {2.5, "Loading..", 0.625f}, {3.5, "Loading...", 0.875f}};
    // Starts at one tick, not zero, to count the frame already run after the press.
    double now = 0.02;
    float last = fill(world);
    for (const Step& s : steps) {
        while (now < s.at) {
            world.ticks(1);
            now += kMenuTick;
            EXPECT_GE(fill(world), last) << "the bar never goes back";
            last = fill(world);
        }
        EXPECT_EQ(world.text("LoadingPanel/LoadingText"), s.text);
        EXPECT_NEAR(fill(world), s.fill, 0.03f) << s.text;
    }
    // 3.5 + 0.6 = 4.1 seconds, just past the end of the four.
    world.seconds(0.6);
    EXPECT_FALSE(world.shown("LoadingPanel")) << "play has begun";
}

TEST(LoadingPanel, ItsLinesFitTheWindowAtEveryLayout) {
    const tb::FontAtlas fonts = tb::FontAtlas::load();
    // The widths below come from real glyphs, so without the face the measurements would prove
    // nothing.
    ASSERT_TRUE(fonts.hasFace(tb::FontFace::Regular));
    const tb::PixelSize windows[] = {{844, 390},   {1280, 720}, {2400, 1080},
                                     {1080, 2400}, {390, 844},  {1024, 768}};
    for (const tb::PixelSize w : windows) {
        SCOPED_TRACE(::testing::Message() << w.width << "x" << w.height);
        MenuWorld world;
        world.bootGame();
        world.setWindow(w.width, w.height);
        // The panel and its return line are switched on by hand, so both lines can be measured
        // without running a sequence.
        world.object("LoadingPanel").setActive(true);
        world.object("LoadingPanel/ReturnHint").setActive(true);
        world.ticks(1);
        int lines = 0;
        for (const tb::OverlayItem& item : tb::buildUiOverlay(world.scene(), w)) {
            const auto* text = std::get_if<tb::OverlayText>(&item);
            // rfind with position 0 is a prefix test: it keeps text that begins with "Tip" or
            // "Back" and skips other labels and images.
            if (!text || (text->text.rfind("Tip", 0) != 0 && text->text.rfind("Back", 0) != 0))
                continue;
            ++lines;
            // Measures each glyph as drawn, not the label's box, so a line that spills out of its
            // box is still caught at the left or right edge.
            for (const tb::GlyphQuad& g : fonts.layout(*text)) {
                EXPECT_GE(g.rect.x, 0.0f) << text->text;
                EXPECT_LE(g.rect.right(), float(w.width)) << text->text;
            }
        }
        // Without this count the test would pass when neither line was found, as the loop would
        // have nothing to check.
        EXPECT_EQ(lines, 2) << "the tip and the return line are drawn";
    }
}

}  // namespace
}  // namespace game::testing
