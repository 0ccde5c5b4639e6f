/*
 * Finds a button's rect in window pixels and tests by its middle point whether a press there would
 * land on that button.
 */
#include "game/controls/button_reach.hpp"

#include "engine/ui/ui_rect.hpp"

namespace game {

std::optional<tb::PixelRect> screenRect(const tb::SceneObject& object, tb::PixelSize window) {
    // Climbs to the nearest object with a rect, starting at the object itself; if that rect cannot
    // be resolved the search ends, without trying further ancestors.
    for (const tb::SceneObject* o = &object; o; o = o->parent()) {
        const tb::UiRect* rect = o->getComponent<tb::UiRect>();
        if (!rect) continue;
        const std::optional<tb::UiResolvedRect> placed = rect->resolve(window);
        if (!placed) return std::nullopt;
        return placed->screen.toPixels(placed->placement.canvasBox());
    }
    return std::nullopt;
}

bool reachable(const tb::UiButton& button, const tb::UiSystem& ui) {
    if (!button.isActiveAndEnabled()) return false;
    const std::optional<tb::PixelRect> box = screenRect(button.object(), ui.windowSize());
    // Written as negated comparisons so that a NaN size is turned down along with zero and
    // negative ones.
    if (!box || !(box->width > 0.0f) || !(box->height > 0.0f)) return false;
    const tb::Vec2 middle{box->x + box->width / 2, box->y + box->height / 2};
    // A panel slid off the screen keeps its buttons, out of every finger's reach.
    const tb::PixelSize window = ui.windowSize();
    const bool onScreen = middle.x >= 0.0f && middle.y >= 0.0f &&
                          middle.x < static_cast<float>(window.width) &&
                          middle.y < static_cast<float>(window.height);
    // One point decides: a button covered at its middle is unreachable even if its edges show.
    return onScreen && ui.pressTargetAt(middle) == &button;
}

}  // namespace game
