/*
 * Checks one parameter at a time: a usable value comes back untouched and silently, any other is
 * replaced by the nearest allowed one after a warning that shows both.
 */
#include "engine/assets/generated/parameter_check.hpp"

#include <cstdio>
#include <string>

#include "engine/core/log.hpp"

namespace tb::paramcheck {
namespace {

constexpr float kSmallestSize = 1e-3f;

std::string number(double value) {
    char text[32];
    // Six significant digits keep a float such as 0.1 readable once widened to double, and always
    // fit the buffer.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

void reportMove(std::string_view what, double from, double to) {
    log::warning(std::string(what) + " is " + number(from) + ", using " + number(to));
}

}  // namespace

int atLeast(std::string_view what, int value, int minimum) {
    if (value >= minimum) return value;
    reportMove(what, value, minimum);
    return minimum;
}

float positive(std::string_view what, float value) {
    if (value > 0.0f) return value;
    reportMove(what, value, kSmallestSize);
    return kSmallestSize;
}

float within(std::string_view what, float value, float low, float high) {
    if (value >= low && value <= high) return value;
    // NaN fails both range tests and then this comparison too, so it ends at low.
    const float moved = value > high ? high : low;
    reportMove(what, value, moved);
    return moved;
}

}  // namespace tb::paramcheck
