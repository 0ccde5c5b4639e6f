/*
 * Resolves a UI rect to canvas space by climbing from its object to the canvas, then placing each
 * rect in its parent's on the way back down. Nothing is cached, so each resolve reflects the
 * current fields and the window size passed in. screenToLocal builds on it and inverts the final
 * placement.
 */
#include "engine/ui/ui_rect.hpp"

#include <vector>

#include "engine/ui/canvas.hpp"

namespace tb {

void UiRect::describe(ClassBuilder<UiRect>& b) {
    b.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("anchoredPosition", &UiRect::anchoredPosition)
        .field("sizeDelta", &UiRect::sizeDelta)
        .field("scale", &UiRect::scale);
}

void UiRect::setLayout(const UiRectLayout& l) {
    anchorMin = l.anchorMin;
    anchorMax = l.anchorMax;
    pivot = l.pivot;
    anchoredPosition = l.anchoredPosition;
    sizeDelta = l.sizeDelta;
    scale = l.scale;
}

std::optional<UiResolvedRect> UiRect::resolve(PixelSize window) const {
    const Canvas* canvas = canvasOf(object());
    if (!canvas) return std::nullopt;
    std::vector<const UiRect*> chain;  // from this rect up to (not including) the canvas
    // An object without a UiRect adds no link, so rects below it are placed straight in the next
    // rect above.
    for (const SceneObject* o = &object(); o && o != &canvas->object(); o = o->parent()) {
        if (const UiRect* r = o->getComponent<UiRect>()) chain.push_back(r);
    }
    UiResolvedRect out{canvas->screen(window), {}};
    out.placement = out.screen.rootPlacement();
    // Outermost first, because each placement needs its parent's finished one.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        out.placement = (*it)->placeIn(out.placement);
    return out;
}

std::optional<Vec2> UiRect::screenToLocal(Vec2 screenPosition, PixelSize window) const {
    const std::optional<UiResolvedRect> r = resolve(window);
    if (!r) return std::nullopt;
    return r->placement.space.toLocal(r->screen.toCanvas(screenPosition));
}

}  // namespace tb
