/*
 * Opens and closes panels through the animator's "Open" parameter and steps the scene to watch the
 * UiRect's scale or anchored position move. Store supplies a panel with a button on it, and
 * animate() gives it an animator with a quarter-second tween. The fields have to be set before the
 * panel is activated, because the tests expect the starting pose right then, before any step.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/ui/ui_animator.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace tb {
namespace {

using testing::UiFixture;

constexpr Vec2 kOnStoreButton{960, 540};

struct Store : UiFixture {
    SceneObject& panel = element("StorePanel", testing::stretchAll(), nullptr, false);
    UiRect& rect = *panel.getComponent<UiRect>();
    UiButton& buy =
        button("Buy", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}}, &panel);

    UiAnimator& animate(PanelMotion motion) {
        // Fields first, activation last, as the scene loader and template copies do.
        panel.setActive(false);
        // Off zero on purpose: a slide must come back to this place, and a scale tween must leave
        // it alone.
        rect.anchoredPosition = {0, 40};
        UiAnimator& a = panel.addComponent<UiAnimator>();
        a.motion = motion;
        a.duration = 0.25f;
        panel.setActive(true);
        return a;
    }
};

TEST(UiAnimator, ScaleTweenOpensAndClosesOnTheOpenParameter) {
    Store s;
    UiAnimator& a = s.animate(PanelMotion::Scale);
    EXPECT_EQ(s.rect.scale, Vec2(0.0f));
    EXPECT_EQ(s.hitName(kOnStoreButton), "(none)") << "a closed panel takes no presses";

    a.setBool("Open", true);
    s.scene.step(0.125);
    EXPECT_NEAR(s.rect.scale.x, 0.5f, 1e-5f) << "halfway in time is halfway eased";
    s.scene.step(0.125);
    EXPECT_EQ(s.rect.scale, Vec2(1.0f));
    EXPECT_EQ(s.rect.anchoredPosition, Vec2(0, 40));
    // Anchored positions count upwards and window points downwards, so the panel's 40 puts the
    // button's centre at 540 - 40 = 500.
    EXPECT_EQ(s.hitName(kOnStoreButton + Vec2(0, -40)), "Buy");

    a.setBool("Open", false);
    s.scene.step(0.05);
    // A fifth of the way through closing. The exact value depends on the easing, so a range is
    // checked; the next 0.2 s completes the 0.25.
    EXPECT_GT(s.rect.scale.x, 0.5f);
    EXPECT_LT(s.rect.scale.x, 1.0f);
    s.scene.step(0.2);
    EXPECT_EQ(s.rect.scale, Vec2(0.0f));
}

TEST(UiAnimator, SlideTweenMovesFromTheHiddenOffsetToWhereThePanelWasAuthored) {
    Store s;
    UiAnimator& a = s.animate(PanelMotion::Slide);
    // Hidden means one canvas height below the authored place: 40 - 1080 = -1040. Halfway through,
    // half of that distance is left.
    EXPECT_EQ(s.rect.anchoredPosition, Vec2(0, 40 - 1080));
    EXPECT_EQ(s.rect.scale, Vec2(1.0f));
    a.setBool("Open", true);
    s.scene.step(0.125);
    EXPECT_NEAR(s.rect.anchoredPosition.y, 40 - 540, 1e-3f);
    // Goes past the end, 0.325 s of 0.25, and must stop exactly on the authored place.
    s.scene.step(0.2);
    EXPECT_EQ(s.rect.anchoredPosition, Vec2(0, 40));
}

TEST(UiAnimator, RunsOnRealTimeWhileTheGameIsPaused) {
    Store s;
    UiAnimator& a = s.animate(PanelMotion::Scale);
    // Scaled time now stands still, so a tween that used it would stay at zero.
    s.scene.clock().setTimeScale(0);
    a.setBool("Open", true);
    s.scene.step(0.2);
    s.scene.step(0.1);
    EXPECT_EQ(s.rect.scale, Vec2(1.0f));
}

TEST(UiAnimator, OtherParametersAreKeptButMoveNothing) {
    Store s;
    UiAnimator& a = s.animate(PanelMotion::Scale);
    a.setBool("Highlighted", true);
    // Longer than a whole tween, so a wrongly started one would show.
    s.scene.step(0.3);
    EXPECT_TRUE(a.getBool("Highlighted"));
    EXPECT_FALSE(a.getBool("Open"));
    EXPECT_EQ(s.rect.scale, Vec2(0.0f));
}

TEST(UiAnimator, ShownAtStartBeginsOpenWithoutATween) {
    UiFixture f;
    SceneObject& panel = f.scene.createObject("Panel", &f.canvas, false);
    panel.addComponent<UiRect>();
    panel.addComponent<UiAnimator>().shownAtStart = true;
    panel.setActive(true);
    // No step has run yet, so the open pose must come from activation itself, with "Open" already
    // reading true to match.
    EXPECT_EQ(panel.getComponent<UiRect>()->scale, Vec2(1.0f));
    EXPECT_TRUE(panel.getComponent<UiAnimator>()->getBool("Open"));
}

TEST(UiAnimator, WithoutARectItSaysSo) {
    Scene scene;
    LogCapture log;
    scene.createObject("Loose").addComponent<UiAnimator>();
    scene.step(0.1);
    EXPECT_TRUE(log.contains("UiAnimator on 'Loose' has no UiRect to move"));
}

}  // namespace
}  // namespace tb
