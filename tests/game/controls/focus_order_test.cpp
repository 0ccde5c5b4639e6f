// Where the menu focus goes from a button: the nearest button that way for the d-pad, the next
// in reading order for the keyboard.
#include <gtest/gtest.h>

#include <vector>

#include "game/controls/focus_order.hpp"

namespace game::testing {
namespace {

// A garage-like layout in window pixels: a row of three map buttons at the top, a column of
// two upgrade buttons at the left, Play at the bottom middle and the two carousel arrows
// beside the middle.
const std::vector<tb::PixelRect> kLayout = {
    {700, 50, 150, 60},    // 0 map 1
    {900, 50, 150, 60},    // 1 map 2
    {1100, 50, 150, 60},   // 2 map 3
    {50, 300, 100, 100},   // 3 attack upgrade
    {50, 420, 100, 100},   // 4 defence upgrade
    {300, 500, 80, 80},    // 5 carousel left
    {1500, 505, 80, 80},   // 6 carousel right (a few pixels lower: still the same row)
    {860, 900, 200, 100},  // 7 play
};

TEST(FocusOrder, TheDpadGoesToTheNearestButtonThatWay) {
    struct Case {
        std::size_t from;
        FocusDirection way;
        std::optional<std::size_t> to;
    };
    using D = FocusDirection;
    const Case cases[] = {
        {0, D::Right, 1}, {1, D::Right, 2}, {2, D::Right, 6}, {1, D::Left, 0},
        {1, D::Down, 7},  {7, D::Up, 1},    {3, D::Down, 4},  {4, D::Up, 3},
        {5, D::Right, 6}, {6, D::Left, 5},  {7, D::Left, 5},  {7, D::Down, std::nullopt},
        {3, D::Up, 0},  // nothing straight above: the nearest that lies above at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "from " << c.from << " way " << static_cast<int>(c.way));
        std::vector<tb::PixelRect> others = kLayout;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(c.from));
        std::optional<std::size_t> got = nearestToward(others, kLayout[c.from], c.way);
        if (got && *got >= c.from) ++*got;  // back to an index of the whole layout
        EXPECT_EQ(got, c.to);
    }
}

TEST(FocusOrder, ReadingOrderGoesByRowsFromTheTopAndLeft) {
    EXPECT_EQ(readingOrder(kLayout), (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    const std::vector<tb::PixelRect> shuffled = {kLayout[7], kLayout[6], kLayout[2], kLayout[5],
                                                 kLayout[0], kLayout[4], kLayout[1], kLayout[3]};
    EXPECT_EQ(readingOrder(shuffled), (std::vector<std::size_t>{4, 6, 2, 7, 5, 3, 1, 0}));
    EXPECT_TRUE(readingOrder({}).empty());
}

}  // namespace
}  // namespace game::testing
