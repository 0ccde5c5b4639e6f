#pragma once
// How a menu focus moves between on-screen buttons, by their rects in window pixels (y down):
// a step in a direction (the gamepad's d-pad) or a step through reading order (the keyboard).
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/render_types.hpp"

namespace game {

enum class FocusDirection { Up, Down, Left, Right };

// The rect to go to from `from` in a direction: of the rects whose middles lie that way of
// from's middle, the nearest, a sideways offset counting twice as far as a step straight on.
// None when nothing lies that way.
std::optional<std::size_t> nearestToward(std::span<const tb::PixelRect> rects,
                                         const tb::PixelRect& from, FocusDirection direction);

// Rows from the top, each row from the left; rects whose middles lie within half the smaller
// height of the row's first one share its row.
std::vector<std::size_t> readingOrder(std::span<const tb::PixelRect> rects);

}  // namespace game
