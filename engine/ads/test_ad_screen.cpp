/*
 * Builds the full-screen test ad as a tree of UI objects under one root and keeps the parts that
 * change in step with a TestAdView. The Handle constructor makes the whole tree, keeps references
 * to those parts, applies the first view through refresh and then activates the root. A press goes
 * from a button, through a method name listed in describe, to the TestAdScreen component on the
 * root, which passes it to the callback given to the constructor. The screen decides nothing
 * itself: its owner reacts to the callbacks and sends new views to refresh until it calls close.
 */
#include "engine/ads/test_ad_screen.hpp"

#include <array>

#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_rect.hpp"

namespace tb {

namespace {

// The defaults stretch a box over its whole parent, so callers give just the leading fields they
// need. Where the anchors are apart, size is added to the span between them, so 0 means an exact
// fit; where they coincide, size is the full extent.
struct Frame {
    Vec2 anchorMin{0.0f};
    Vec2 anchorMax{1.0f};
    Vec2 pivot{0.5f};
    Vec2 position{0.0f};
    Vec2 size{0.0f};
};

SceneObject& box(Scene& scene, SceneObject& parent, std::string name, const Frame& f) {
    SceneObject& o = scene.createObject(std::move(name), &parent);
    o.addComponent<UiRect>().setLayout({f.anchorMin, f.anchorMax, f.pivot, f.position, f.size});
    return o;
}

// Presses are ignored unless asked for, so the colour bars and the progress bar leave theirs to
// the video behind them.
UiImage& fill(SceneObject& o, Color color, bool takesPresses = false) {
    auto& image = o.addComponent<UiImage>();
    image.color = color;
    image.raycastTarget = takesPresses;
    return image;
}

// The text itself stays unset here; refresh or the caller fills it in.
UiText& label(SceneObject& o, float size, Color color, bool bold, HAlign h = HAlign::Center) {
    auto& text = o.addComponent<UiText>();
    text.fontSize = size;
    text.color = color;
    text.bold = bold;
    text.hAlign = h;
    return text;
}

}  // namespace

// The buttons find their methods by these strings, so each must match the name passed to
// setOnClick in the constructor.
void TestAdScreen::describe(ClassBuilder<TestAdScreen>& b) {
    b.method("CornerControl", &TestAdScreen::CornerControl)
        .method("AdPressed", &TestAdScreen::AdPressed)
        .method("KeepWatching", &TestAdScreen::KeepWatching)
        .method("CloseNow", &TestAdScreen::CloseNow);
}

// The constructor lets the two answer callbacks be left out, and calling an empty std::function
// throws, hence the test before each call.
void TestAdScreen::KeepWatching() {
    if (onKeepWatching) onKeepWatching();
}

void TestAdScreen::CloseNow() {
    if (onCloseNow) onCloseNow();
}

void TestAdScreen::CornerControl() {
    if (onCornerControl) onCornerControl();
}

void TestAdScreen::AdPressed() {
    if (onAdPressed) onAdPressed();
}

TestAdScreen::Handle::Handle(Scene& scene, const TestAdView& view, std::function<void()> corner,
                             std::function<void()> ad, std::function<void()> keepWatching,
                             std::function<void()> closeNow)
    : scene_(scene) {
    ComponentRegistry::instance().add<TestAdScreen>("TestAdScreen");
    // The root starts inactive and is activated as the last step, so a half-built ad is never on
    // screen.
    SceneObject& root = scene.createObject("__test_ad", nullptr, false);
    root_ = root;
    auto& canvas = root.addComponent<Canvas>();
    canvas.sortOrder = kSortOrder;
    auto& screen = root.addComponent<TestAdScreen>();
    screen.onCornerControl = std::move(corner);
    screen.onAdPressed = std::move(ad);
    screen.onKeepWatching = std::move(keepWatching);
    screen.onCloseNow = std::move(closeNow);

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
    // Each bar takes a seventh of the width: for i = 2 it runs from 2/7 to 3/7, about 0.286 to
    // 0.429. Its right edge is computed as the next bar's left edge is, so no gap opens between
    // them.
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const float x0 = static_cast<float>(i) / bars.size();
        const float x1 = static_cast<float>(i + 1) / bars.size();
        fill(box(scene, video, "Bar", {{x0, 0.52f}, {x1, 1.0f}}), bars[i]);
    }
    title_ =
        label(box(scene, video, "Title", {{0.0f, 0.30f}, {1.0f, 0.50f}}), 96, {1, 1, 1, 1}, true);
    countdown_ = label(box(scene, video, "Countdown", {{0.0f, 0.07f}, {1.0f, 0.19f}}), 48,
                       {1, 0.85f, 0.3f, 1}, true);

    // The pivot at the bottom makes the 14 units of height grow upwards, which keeps the track
    // inside the video.
    SceneObject& track = box(scene, video, "ProgressTrack",
                             {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0, 0}, {0, 14}});
    fill(track, {0.25f, 0.27f, 0.33f, 1});
    progress_ = fill(box(scene, track, "Progress", {}), {1, 0.75f, 0.1f, 1});
    // With a horizontal fill, refresh shows progress through the fill amount alone and the
    // rectangle keeps its full-width layout.
    progress_->fillMethod = FillMethod::Horizontal;

    // Anchors and pivot all sit at the top right, so -32 is the margin from both edges of the
    // window.
    SceneObject& control =
        box(scene, root, "CornerControl", {{1, 1}, {1, 1}, {1, 1}, {-32, -32}, {240, 124}});
    fill(control, {0.92f, 0.92f, 0.95f, 1}, true);
    control.addComponent<UiButton>().setOnClick(screen, "CornerControl");
    control_ = control;
    controlLabel_ = label(box(scene, control, "Label", {}), 44, {0.08f, 0.08f, 0.12f, 1}, true);

    // The question over the video, which it covers and whose presses it takes.
    SceneObject& question = box(scene, root, "Question",
                                {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1100, 420}});
    fill(question, {0.06f, 0.07f, 0.10f, 0.97f}, true);
    question_ = question;
    questionText_ =
        label(box(scene, question, "Text", {{0, 0.55f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, 0}}),
              52, {1, 1, 1, 1}, true);
    questionText_->shrinkToFit = true;
    // Both answers hang from the bottom centre of the question. At x = -250 and 250 with a width
    // of 460 they span -480 to -20 and 20 to 480, leaving a gap of 40 inside the 1100-wide panel.
    const auto answer = [&](const char* name, const char* text, float x, Color color,
                            const char* method) {
        SceneObject& button = box(scene, question, name,
                                  {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {x, 48}, {460, 140}});
        fill(button, color, true);
        button.addComponent<UiButton>().setOnClick(screen, method);
        label(box(scene, button, "Label", {}), 44, {1, 1, 1, 1}, true).shrinkToFit = true;
        button.findChild("Label")->getComponent<UiText>()->text = text;
    };
    answer("KeepWatching", "Keep watching", -250, {0.2f, 0.62f, 0.32f, 1}, "KeepWatching");
    answer("CloseNow", "Close", 250, {0.55f, 0.2f, 0.2f, 1}, "CloseNow");

    refresh(view);
    root.setActive(true);
}

// The references are tested one by one because the objects can go with their scene while the
// handle remains. An empty control or question string deactivates the whole object, so its buttons
// disappear along with the text.
void TestAdScreen::Handle::refresh(const TestAdView& view) {
    if (title_) title_->text = view.title;
    if (countdown_) countdown_->text = view.countdown;
    if (controlLabel_) controlLabel_->text = view.control;
    if (control_) control_->setActive(!view.control.empty());
    if (progress_) progress_->setFillAmount(view.progress);
    if (questionText_) questionText_->text = view.question;
    if (question_) question_->setActive(!view.question.empty());
}

// Once root_ is reset a second call does nothing, and if the root has already gone scene_ is not
// touched.
void TestAdScreen::Handle::close() {
    if (SceneObject* root = root_.get()) scene_.destroy(*root);
    root_.reset();
}

UiButton* TestAdScreen::Handle::cornerControl() const {
    return control_ ? control_->getComponent<UiButton>() : nullptr;
}

}  // namespace tb
