// Which spot a hint takes beside its control: the first one in the window and clear of the
// rest, else the one that covers least, the part outside the window counting as covered, and so
// the smaller part of one across the edge of the card its control sits on.
#include <gtest/gtest.h>

#include <vector>

#include "game/controls/hint_placement.hpp"

namespace game::testing {
namespace {

TEST(HintPlacement, TheFirstClearSpotElseTheOneCoveringLeast) {
    const tb::PixelSize window{800, 400};
    const tb::PixelRect left{100, 100, 40, 20};
    const tb::PixelRect right{300, 100, 40, 20};
    const tb::PixelRect above{200, 60, 40, 20};
    const tb::PixelRect offLeft{-30, 100, 40, 20};  // three quarters off the window
    struct Case {
        const char* name;
        std::vector<tb::PixelRect> spots;
        std::vector<tb::PixelRect> others;
        std::vector<tb::PixelRect> backdrops;
        std::size_t chosen;
    };
    const Case cases[] = {
        {"the first when it is clear", {left, right}, {{0, 0, 50, 50}}, {}, 0},
        {"the next when the first is covered", {left, right}, {{110, 105, 10, 10}}, {}, 1},
        {"touching is not covering", {left, right}, {{140, 100, 10, 20}}, {}, 0},
        {"off the window counts as covered", {offLeft, above}, {}, {}, 1},
        {"none clear: the least covered",
         {left, right, above},
         {{100, 100, 40, 20}, {300, 100, 5, 5}, {200, 60, 20, 20}},
         {},
         1},
        {"no spots at all", {}, {{0, 0, 800, 400}}, {}, 0},
        {"across the card's edge counts as covered", {left, right}, {}, {{120, 0, 400, 400}}, 1},
        {"wholly on the card or wholly off it is clear",
         {left, right},
         {},
         {{0, 0, 800, 400}, {200, 50, 200, 100}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clearestSpot(c.spots, c.others, c.backdrops, window), c.chosen);
    }
}

}  // namespace
}  // namespace game::testing
