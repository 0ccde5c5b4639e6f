#include "engine/core/random.hpp"

namespace tb {

int Random::range(int min, int max) {
    if (min >= max) return min;
    // Drawn by hand rather than with a standard distribution, whose output differs between
    // standard libraries: a replay must give the same numbers on every build.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t x;
    do {
        x = engine_();
    } while (x >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(x % span));
}

float Random::rangeFloat(float min, float max) {
    const double unit = static_cast<double>(engine_() >> 11) * 0x1.0p-53;
    return static_cast<float>(min + (max - min) * unit);
}

}  // namespace tb
