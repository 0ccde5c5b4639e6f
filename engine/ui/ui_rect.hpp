#pragma once
// The rectangle of a UI object, laid out in its parent's rect (see placeInParent). Every object
// under a canvas carries one; an object without one lays out as if it filled its parent. The
// object's transform plays no part in UI layout.
#include <optional>

#include "engine/core/reflection.hpp"
#include "engine/ui/ui_geometry.hpp"

namespace tb {

// A rect laid out on its canvas for one window size.
struct UiResolvedRect {
    CanvasScreen screen;
    UiPlacement placement;
};

class UiRect : public ComponentOf<UiRect> {
public:
    // Fractions (0..1) of the parent's rect: equal anchors pin the rect to one point of the
    // parent, apart anchors stretch it with the parent.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // The point of the rect (fractions of its size) that sits at the anchors; the rect scales
    // about it and local coordinates are measured from it.
    Vec2 pivot{0.5f, 0.5f};
    // Canvas units from the anchors to the pivot.
    Vec2 anchoredPosition{0.0f, 0.0f};
    // Canvas units added to the anchors' span: the size itself when the anchors meet.
    Vec2 sizeDelta{100.0f, 100.0f};
    // Scales the rect and everything under it about the pivot (the panel tweens use it).
    Vec2 scale{1.0f, 1.0f};

    static void describe(ClassBuilder<UiRect>& b);

    UiRectLayout layout() const {
        return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale};
    }
    void setLayout(const UiRectLayout& l);
    UiPlacement placeIn(const UiPlacement& parent) const { return placeInParent(parent, layout()); }

    // Laid out through the parent chain; empty when the object is on no canvas.
    std::optional<UiResolvedRect> resolve(PixelSize window) const;
    // A window position (pixels, y down) in this rect's local units: canvas units from its
    // pivot, y up. Empty when the object is on no canvas or a scale on the way is 0.
    std::optional<Vec2> screenToLocal(Vec2 screenPosition, PixelSize window) const;
};

}  // namespace tb
