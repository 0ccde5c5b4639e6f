#include "engine/platform/ads/test_ad_screen.hpp"

#include <array>

#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_rect.hpp"

namespace tb {

namespace {

// Placement of a box within its parent. The defaults anchor it to all four sides with no extra
// size, so an empty Frame covers the parent. Callers fill it by position in braces, so the order
// of the members matters.
struct Frame {
    Vec2 anchorMin{0.0f};
    Vec2 anchorMax{1.0f};
    Vec2 pivot{0.5f};
    Vec2 position{0.0f};
    Vec2 size{0.0f};
};

SceneObject& box(Scene& scene, SceneObject& parent, std::string name, const Frame& f) {
    SceneObject& o = scene.createObject(std::move(name), &parent);
    auto& rect = o.addComponent<UiRect>();
    rect.anchorMin = f.anchorMin;
    rect.anchorMax = f.anchorMax;
    rect.pivot = f.pivot;
    rect.anchoredPosition = f.position;
    rect.sizeDelta = f.size;
    return o;
}

// Images ignore presses unless asked, so the colour bars do not take them from the video button
// they lie on.
UiImage& fill(SceneObject& o, Color color, bool takesPresses = false) {
    auto& image = o.addComponent<UiImage>();
    image.color = color;
    image.raycastTarget = takesPresses;
    return image;
}

UiText& label(SceneObject& o, float size, Color color, bool bold, HAlign h = HAlign::Center) {
    auto& text = o.addComponent<UiText>();
    text.fontSize = size;
    text.color = color;
    text.bold = bold;
    text.hAlign = h;
    return text;
}

}  // namespace

void TestAdScreen::describe(ClassBuilder<TestAdScreen>& b) {
    // These names must match the strings given to setOnClick in the constructor.
    b.method("CornerControl", &TestAdScreen::CornerControl)
        .method("AdPressed", &TestAdScreen::AdPressed);
}

void TestAdScreen::CornerControl() {
    // Calling an empty std::function throws, so a callback that was not supplied is skipped.
    if (onCornerControl) onCornerControl();
}

void TestAdScreen::AdPressed() {
    if (onAdPressed) onAdPressed();
}

TestAdScreen::Handle::Handle(Scene& scene, const TestAdView& view, std::function<void()> corner,
                             std::function<void()> ad)
    : scene_(scene) {
    ComponentRegistry::instance().add<TestAdScreen>("TestAdScreen");
    // The root starts inactive and is switched on at the end of the constructor, once the texts
    // and progress are filled in, so a half-built screen is never active.
    SceneObject& root = scene.createObject("__test_ad", nullptr, false);
    root_ = root;
    auto& canvas = root.addComponent<Canvas>();
    canvas.sortOrder = kSortOrder;
    auto& screen = root.addComponent<TestAdScreen>();
    screen.onCornerControl = std::move(corner);
    screen.onAdPressed = std::move(ad);

    // The backdrop covers the whole window and swallows presses meant for the paused game.
    SceneObject& backdrop = box(scene, root, "Backdrop", {});
    fill(backdrop, {0.03f, 0.03f, 0.05f, 0.96f}, true);

    SceneObject& video = box(scene, root, "Video", {{0.06f, 0.16f}, {0.94f, 0.84f}});
    fill(video, {0.10f, 0.12f, 0.18f, 1}, true);
    auto& press = video.addComponent<UiButton>();
    press.setOnClick(screen, "AdPressed");
    press.pressedColor = {0.9f, 0.9f, 0.9f, 1};

    // A test card: colour bars across the upper half of the video.
    static constexpr std::array<Color, 7> bars = {{{0.75f, 0.75f, 0.75f, 1},
                                                   {0.75f, 0.75f, 0.0f, 1},
                                                   {0.0f, 0.75f, 0.75f, 1},
                                                   {0.0f, 0.75f, 0.0f, 1},
                                                   {0.75f, 0.0f, 0.75f, 1},
                                                   {0.75f, 0.0f, 0.0f, 1},
                                                   {0.0f, 0.0f, 0.75f, 1}}};
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // Each bar takes a seventh of the width: bar 2 runs from 2/7 (about 0.286) to 3/7 (about
        // 0.429). Its right edge is computed just as the next bar's left edge is, so no gap opens
        // between them.
        const float x0 = static_cast<float>(i) / bars.size();
        const float x1 = static_cast<float>(i + 1) / bars.size();
        fill(box(scene, video, "Bar", {{x0, 0.52f}, {x1, 1.0f}}), bars[i]);
    }
    title_ =
        label(box(scene, video, "Title", {{0.0f, 0.30f}, {1.0f, 0.50f}}), 96, {1, 1, 1, 1}, true);
    placement_ = label(box(scene, video, "Placement", {{0.0f, 0.20f}, {1.0f, 0.30f}}), 34,
                       {0.7f, 0.75f, 0.85f, 1}, false);
    countdown_ = label(box(scene, video, "Countdown", {{0.0f, 0.07f}, {1.0f, 0.19f}}), 48,
                       {1, 0.85f, 0.3f, 1}, true);

    // Anchored along the video's bottom edge at full width; with the pivot at the bottom, its
    // height of 14 grows upwards.
    SceneObject& track = box(scene, video, "ProgressTrack",
                             {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0, 0}, {0, 14}});
    fill(track, {0.25f, 0.27f, 0.33f, 1});
    progress_ = fill(box(scene, track, "Progress", {}), {1, 0.75f, 0.1f, 1});
    // Horizontal filling lets refresh show progress by changing the fill amount, without resizing
    // the box.
    progress_->fillMethod = FillMethod::Horizontal;

    // Anchors and pivot all sit at the top right corner, so the 240 x 96 button covers 32 to 272
    // in from the right edge and 32 to 128 down from the top.
    SceneObject& control =
        box(scene, root, "CornerControl", {{1, 1}, {1, 1}, {1, 1}, {-32, -32}, {240, 96}});
    fill(control, {0.92f, 0.92f, 0.95f, 1}, true);
    control.addComponent<UiButton>().setOnClick(screen, "CornerControl");
    control_ = control;
    controlLabel_ = label(box(scene, control, "Label", {}), 44, {0.08f, 0.08f, 0.12f, 1}, true);

    refresh(view);
    root.setActive(true);
}

void TestAdScreen::Handle::refresh(const TestAdView& view) {
    // Each reference is tested separately, so a missing element skips just its own update.
    if (title_) title_->text = view.title;
    if (placement_) placement_->text = view.placement;
    if (countdown_) countdown_->text = view.countdown;
    if (controlLabel_) controlLabel_->text = view.control;
    // An empty control text hides the whole button, not only its label, so it cannot be pressed
    // until a later view supplies a text.
    if (control_) control_->setActive(!view.control.empty());
    if (progress_) progress_->setFillAmount(view.progress);
}

void TestAdScreen::Handle::close() {
    // The reference is cleared afterwards, so closing twice does nothing the second time.
    if (SceneObject* root = root_.get()) scene_.destroy(*root);
    root_.reset();
}

// Null once the control object is gone.
UiButton* TestAdScreen::Handle::cornerControl() const {
    return control_ ? control_->getComponent<UiButton>() : nullptr;
}

}  // namespace tb
