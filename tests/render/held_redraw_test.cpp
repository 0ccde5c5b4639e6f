// Which frames are drawn while the clock is held: the picture is drawn again only for a few
// frames after a change, and every frame once the hold ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/held_redraw.hpp"

namespace tb {
namespace {

struct Frame {
    bool held;
    bool changed;
};

// 'd' for each frame after which the next is drawn, '.' for one that is not.
std::string drawn(const std::vector<Frame>& frames) {
    HeldRedraw redraw;
    std::string out;
    for (const Frame& f : frames)
        out += redraw.afterFrame(f.held, f.changed) ? 'd' : '.';
    return out;
}

TEST(HeldRedraw, DrawsOnlyTheFramesAfterAChangeWhileHeld) {
    constexpr Frame run{false, false}, held{true, false}, heldChange{true, true};
    const struct {
        const char* what;
        std::vector<Frame> frames;
        std::string expected;
    } cases[] = {
        {"running: every frame", {run, run, run}, "ddd"},
        {"running with input: every frame", {{false, true}, run}, "dd"},
        {"a hold begins: its first frames, then none",
         {run, held, held, held, held, held},
         "dddd.."},
        {"input while held: the frames after it",
         {held, held, held, held, heldChange, held, held, held},
         "ddd.ddd."},
        {"the hold ends: drawn again at once", {held, held, held, held, run, run}, "ddd.dd"},
        {"a second hold starts afresh",
         {held, held, held, held, run, held, held, held, held},
         "ddd.dddd."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawn(c.frames), c.expected) << c.what;
}

}  // namespace
}  // namespace tb
