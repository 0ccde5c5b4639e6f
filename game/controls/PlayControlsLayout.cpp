/*
 * Shows or hides the drive controls and rewrites the rects of the play controls from the game
 * settings. The first apply copies the authored layouts; each apply then computes new ones from
 * those copies through placed, swaps the arrow pairs when left-handed, and writes the results back
 * by index. The copies are never changed by apply, so mirroring and scaling do not add up over
 * calls.
 */
#include "game/controls/PlayControlsLayout.hpp"

#include <utility>

#include "engine/core/scene_object.hpp"

namespace game {

void PlayControlsLayout::describe(tb::ClassBuilder<PlayControlsLayout>& b) {
    b.field("joystick", &PlayControlsLayout::joystick)
        .field("driveButtons", &PlayControlsLayout::driveButtons)
        .field("controls", &PlayControlsLayout::controls)
        .field("arrowPairs", &PlayControlsLayout::arrowPairs)
        .field("unsized", &PlayControlsLayout::unsized)
        .field("smallScale", &PlayControlsLayout::smallScale)
        .field("largeScale", &PlayControlsLayout::largeScale)
        .check(&PlayControlsLayout::check);
}

std::vector<std::string> PlayControlsLayout::check() const {
    std::vector<std::string> problems;
    if (arrowPairs.size() % 2 != 0)
        problems.push_back("PlayControlsLayout: arrowPairs holds an odd number of indices");
    for (int i : arrowPairs) {
        if (i < 0 || static_cast<std::size_t>(i) >= controls.size())
            problems.push_back("PlayControlsLayout: arrowPairs names control " + std::to_string(i) +
                               " of " + std::to_string(controls.size()));
    }
    return problems;
}

tb::UiRectLayout PlayControlsLayout::placed(const tb::UiRectLayout& authored, bool mirrored,
                                            float scale) {
    tb::UiRectLayout out = authored;
    if (mirrored) {
        out.anchorMin.x = 1.0f - authored.anchorMax.x;
        out.anchorMax.x = 1.0f - authored.anchorMin.x;
        out.pivot.x = 1.0f - authored.pivot.x;
        out.anchoredPosition.x = -authored.anchoredPosition.x;
    }
    out.anchoredPosition *= scale;
    out.scale = authored.scale * scale;
    return out;
}

// An empty reference gets a default layout as a placeholder, so that index i means the same
// control in both lists.
void PlayControlsLayout::takeAuthored() {
    const auto layouts = [](const std::vector<tb::Ref<tb::UiRect>>& rects) {
        std::vector<tb::UiRectLayout> out;
        for (const tb::Ref<tb::UiRect>& rect : rects)
            out.push_back(rect ? rect->layout() : tb::UiRectLayout{});
        return out;
    };
    authored_ = layouts(controls);
    authoredUnsized_ = layouts(unsized);
    taken_ = true;
}

namespace {

void place(tb::UiRect* rect, const tb::UiRectLayout& l) {
    if (rect) rect->setLayout(l);
}

}  // namespace

void PlayControlsLayout::apply(const GameSettings& settings) {
    // Has to come before any setLayout, or an already mirrored and scaled placement would be taken
    // as the authored one.
    if (!taken_) takeAuthored();
    if (joystick) joystick->setActive(settings.driveControl != DriveControl::Buttons);
    if (driveButtons) driveButtons->setActive(settings.driveControl != DriveControl::Joystick);
    const float scale = settings.controlSize == ControlSize::Small   ? smallScale
                        : settings.controlSize == ControlSize::Large ? largeScale
                                                                     : 1.0f;
    std::vector<tb::UiRectLayout> out;
    for (const tb::UiRectLayout& a : authored_)
        out.push_back(placed(a, settings.leftHanded, scale));
    // The indices are used below without a range test, so the swap waits for a clean check. With
    // equal anchors, arrows at 40 and 140 mirror to -40 and -140, which puts the left one on the
    // right; swapping x restores their order.
    if (settings.leftHanded && check().empty()) {
        for (std::size_t i = 0; i + 1 < arrowPairs.size(); i += 2)
            std::swap(out[arrowPairs[i]].anchoredPosition.x,
                      out[arrowPairs[i + 1]].anchoredPosition.x);
    }
    for (std::size_t i = 0; i < controls.size() && i < out.size(); ++i)
        place(controls[i].get(), out[i]);
    for (std::size_t i = 0; i < unsized.size() && i < authoredUnsized_.size(); ++i)
        place(unsized[i].get(), placed(authoredUnsized_[i], settings.leftHanded, 1.0f));
}

}  // namespace game
