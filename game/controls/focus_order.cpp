/*
 * Chooses the next rect for a focus, either by scoring rects in a direction or by sorting them
 * into rows. Both functions compare the middles of the rects and return indices into the caller's
 * span, so the caller must keep its own list in the same order.
 */
#include "game/controls/focus_order.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace game {
namespace {

tb::Vec2 middle(const tb::PixelRect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

tb::Vec2 unit(FocusDirection d) {
    switch (d) {
        case FocusDirection::Up:
            return {0, -1};
        case FocusDirection::Down:
            return {0, 1};
        case FocusDirection::Left:
            return {-1, 0};
        case FocusDirection::Right:
            return {1, 0};
    }
    // Reached by a value outside the enum; a zero vector makes every distance along the way 0, so
    // nearestToward finds nothing.
    return {0, 0};
}

// Middles closer than this along the way count as level with each other, not that way.
constexpr float kLevel = 1.0f;
constexpr float kSidewaysWeight = 2.0f;

}  // namespace

std::optional<std::size_t> nearestToward(std::span<const tb::PixelRect> rects,
                                         const tb::PixelRect& from, FocusDirection direction) {
    const tb::Vec2 way = unit(direction);
    const tb::Vec2 start = middle(from);
    std::optional<std::size_t> best;
    float bestScore = 0.0f;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const tb::Vec2 d = middle(rects[i]) - start;
        const float along = d.x * way.x + d.y * way.y;
        if (along < kLevel) continue;
        // The cross product with a unit vector gives the offset across the way. A rect 100
        // straight on scores 100 and beats one 40 on and 40 aside, which scores 40 + 2 * 40 = 120.
        const float sideways = std::abs(d.x * way.y - d.y * way.x);
        const float score = along + kSidewaysWeight * sideways;
        // The strict comparison leaves a tie with the earlier rect.
        if (!best || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

std::vector<std::size_t> readingOrder(std::span<const tb::PixelRect> rects) {
    std::vector<std::size_t> byHeight(rects.size());
    std::iota(byHeight.begin(), byHeight.end(), std::size_t{0});
    std::stable_sort(byHeight.begin(), byHeight.end(), [&](std::size_t a, std::size_t b) {
        return middle(rects[a]).y < middle(rects[b]).y;
    });
    std::vector<std::size_t> order;
    order.reserve(rects.size());
    for (std::size_t rowStart = 0; rowStart < byHeight.size();) {
        const tb::PixelRect& first = rects[byHeight[rowStart]];
        std::size_t rowEnd = rowStart + 1;
        while (rowEnd < byHeight.size()) {
            const tb::PixelRect& r = rects[byHeight[rowEnd]];
            // Heights of 40 and 20 give a tolerance of 10, so middles at 100 and 108 share a row
            // and one at 112 starts the next. Measuring from the row's first rect, not the
            // previous one, keeps a slanting line of buttons from merging into one row.
            const float tolerance = 0.5f * std::min(first.height, r.height);
            if (std::abs(middle(r).y - middle(first).y) > tolerance) break;
            ++rowEnd;
        }
        std::vector<std::size_t> row(byHeight.begin() + static_cast<std::ptrdiff_t>(rowStart),
                                     byHeight.begin() + static_cast<std::ptrdiff_t>(rowEnd));
        std::stable_sort(row.begin(), row.end(), [&](std::size_t a, std::size_t b) {
            return middle(rects[a]).x < middle(rects[b]).x;
        });
        order.insert(order.end(), row.begin(), row.end());
        rowStart = rowEnd;
    }
    return order;
}

}  // namespace game
