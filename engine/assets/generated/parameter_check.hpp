#pragma once
// Generators never fail: a parameter out of its range is moved to the nearest usable value and
// the move is logged with the generator's name, so a bad authored value shows up in the log.
#include <string_view>

namespace tb::paramcheck {

int atLeast(std::string_view what, int value, int minimum);
// Sizes must be positive (NaN counts as not positive).
float positive(std::string_view what, float value);
// A value forced into [low, high], NaN to low.
float within(std::string_view what, float value, float low, float high);

}  // namespace tb::paramcheck
