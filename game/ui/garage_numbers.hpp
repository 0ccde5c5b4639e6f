#pragma once
// Numbers the garage writes in more than one place.
#include <cstdint>

namespace game {

// Speed units to whole km/h, as the garage shows them: the division truncates (27 gives 9).
inline std::int32_t speedKmh(int units) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(units) * 3600 / 10000);
}

}  // namespace game
