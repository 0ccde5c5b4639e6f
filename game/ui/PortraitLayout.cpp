/*
 * Swaps a rect between two placements as the window turns. Awake copies the placement the rect
 * starts with, and lateTick writes one of the two only when the orientation differs from the one
 * last applied. Between turns the rect is not written here, so a change made elsewhere stays until
 * the next turn.
 */
#include "game/ui/PortraitLayout.hpp"

#include "engine/core/scene.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"

namespace game {

namespace {
// The scale is left out, so it stays as the rect has it.
void place(tb::UiRect& rect, const tb::UiRectLayout& l) {
    rect.anchorMin = l.anchorMin;
    rect.anchorMax = l.anchorMax;
    rect.pivot = l.pivot;
    rect.anchoredPosition = l.anchoredPosition;
    rect.sizeDelta = l.sizeDelta;
}
}  // namespace

void PortraitLayout::describe(tb::ClassBuilder<PortraitLayout>& b) {
    b.field("anchorMin", &PortraitLayout::anchorMin)
        .field("anchorMax", &PortraitLayout::anchorMax)
        .field("pivot", &PortraitLayout::pivot)
        .field("anchoredPosition", &PortraitLayout::anchoredPosition)
        .field("sizeDelta", &PortraitLayout::sizeDelta);
}

void PortraitLayout::Awake() {
    if (const tb::UiRect* rect = object().getComponent<tb::UiRect>()) {
        landscape_ = rect->layout();
        taken_ = true;
    }
}

void PortraitLayout::lateTick(float /*dt*/) {
    tb::UiRect* rect = object().getComponent<tb::UiRect>();
    const tb::UiSystem* ui = scene().system<tb::UiSystem>();
    if (!rect || !ui || !taken_) return;
    const tb::PixelSize window = ui->windowSize();
    // A square window counts as landscape.
    const bool upright = window.height > window.width;
    if (upright == portrait_) return;
    portrait_ = upright;
    if (upright) {
        place(*rect, {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, rect->scale});
    } else {
        place(*rect, landscape_);
    }
}

}  // namespace game
