#pragma once
// Counters that only grow by play (money, bombs, levels) stop at the limit of their type
// instead of wrapping round to a negative number.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace tb {

constexpr int saturatingAdd(int value, int amount) {
    const std::int64_t sum = std::int64_t{value} + amount;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace tb
