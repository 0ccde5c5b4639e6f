/*
 * Checks which buzzes reach the output and with what values.
 */
#include <gtest/gtest.h>

#include "engine/input/vibration.hpp"

namespace tb {
namespace {

TEST(Vibration, BuzzesReachTheOutputOnlyWhileSwitchedOn) {
    Vibration vibration;
    // The cast to a reference throws if the default output is another type.
    auto& out = dynamic_cast<NullVibration&>(vibration.output());
    vibration.buzz(0.4f, 40);
    vibration.buzz(3.0f, 100);  // clamped
    vibration.buzz(-1.0f, 10);
    vibration.buzz(1.0f, 0);  // too short to feel
    vibration.enabled = false;
    vibration.buzz(1.0f, 160);
    // Strength is limited to 0 to 1.
    EXPECT_EQ(out.buzzes, (std::vector<Buzz>{{0.4f, 40}, {1.0f, 100}, {0.0f, 10}}));
}

}  // namespace
}  // namespace tb
