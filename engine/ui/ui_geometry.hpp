#pragma once
// The arithmetic of UI layout, free of scene objects.
//
// Canvas units: the canvas is authored at its reference resolution, origin at its bottom-left
// corner, y up, so that an anchored position of (0, 100) is above the anchor and a joystick's
// offset reads x right, y up. Window pixels: origin at the top-left corner, y down, as input
// events and the overlay use them.
#include <optional>

#include "engine/core/math.hpp"
#include "engine/render/render_types.hpp"

namespace tb {

struct UiBox {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 size() const { return max - min; }
    // Edges count as inside; a box with no area contains nothing (a panel scaled to nothing
    // takes no presses).
    bool contains(Vec2 p) const {
        if (!(max.x > min.x) || !(max.y > min.y)) return false;
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// Maps a rect's local units (origin at its pivot) to canvas units: canvas = origin + scale * local.
struct UiSpace {
    Vec2 origin{0.0f};
    Vec2 scale{1.0f};
    Vec2 toCanvas(Vec2 local) const { return origin + scale * local; }
    // Empty when a scale is 0: a rect shrunk to nothing has no local point for anything.
    std::optional<Vec2> toLocal(Vec2 canvas) const;
};

// A laid-out rect: its box in its own local units, and how those units map to the canvas.
struct UiPlacement {
    UiBox local;
    UiSpace space;
    UiBox canvasBox() const {
        const Vec2 size = local.size();
        const Vec2 a = space.toCanvas(local.min);
        if (!(size.x > 0.0f) || !(size.y > 0.0f)) return {a, a};
        const Vec2 b = space.toCanvas(local.max);
        return {glm::min(a, b), glm::max(a, b)};
    }
};

// What a rect authors about itself; see UiRect for the meaning of each field.
struct UiRectLayout {
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f};
    Vec2 scale{1.0f};
};

// A child's placement inside its parent's. Anchors are fractions of the parent's box; the pivot
// sits at the pivot-weighted point between the anchors, moved by the anchored position; the
// size is the anchors' span plus the size delta; the scale shrinks or grows the rect and
// everything under it about the pivot. Inline with the box questions above: the hit test asks
// them of every object it passes.
inline UiPlacement placeInParent(const UiPlacement& parent, const UiRectLayout& rect) {
    const Vec2 parentSize = parent.local.size();
    const Vec2 anchorSpan = (rect.anchorMax - rect.anchorMin) * parentSize;
    const Vec2 size = anchorSpan + rect.sizeDelta;
    const Vec2 pivotInParent = parent.local.min + rect.anchorMin * parentSize +
                               anchorSpan * rect.pivot + rect.anchoredPosition;
    UiPlacement out;
    out.local.min = -size * rect.pivot;
    out.local.max = out.local.min + size;
    out.space.origin = parent.space.toCanvas(pivotInParent);
    out.space.scale = parent.space.scale * rect.scale;
    return out;
}

// How a canvas covers a window.
struct CanvasScreen {
    PixelSize window;
    float scaleFactor = 1.0f;  // window pixels per canvas unit

    // The canvas units that cover the whole window.
    Vec2 size() const;
    Vec2 toCanvas(Vec2 pixel) const;
    Vec2 toPixels(Vec2 canvasPoint) const;
    PixelRect toPixels(const UiBox& canvasBox) const;
    // The whole canvas as the parent of its top-level rects, pivot in its centre.
    UiPlacement rootPlacement() const;
};

// Scale with the screen size: the width ratio and the height ratio to the reference resolution
// are blended in log space, `match` 0 following the width, 1 the height, 0.5 halfway (so a
// window twice as wide and as high as the reference doubles every element, and a wider phone
// or a portrait screen gives up a little of each direction instead of all of one).
float canvasScaleFactor(Vec2 referenceResolution, float match, PixelSize window);

}  // namespace tb
