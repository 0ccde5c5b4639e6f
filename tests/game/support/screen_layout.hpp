#pragma once
// How the layout checks compare the rectangles of controls on a window.
#include "engine/render/render_types.hpp"

namespace game::testing {

// Two rectangles overlap when they share some area; ones that only touch do not.
inline bool overlap(const tb::PixelRect& a, const tb::PixelRect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// Within the window, allowing rounding's half pixel at each edge.
inline bool inside(const tb::PixelRect& r, tb::PixelSize window) {
    return r.x >= -0.5f && r.y >= -0.5f && r.right() <= window.width + 0.5f &&
           r.bottom() <= window.height + 0.5f;
}

}  // namespace game::testing
