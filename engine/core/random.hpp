#pragma once
// The game's uniform random integers, seedable so a run can be repeated exactly.
#include <cstdint>
#include <random>

namespace tb {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void seed(std::uint64_t s) { engine_.seed(s); }
    // A whole number in [min, max): the maximum itself is never drawn. min >= max gives min.
    int range(int min, int max);
    // A number in [min, max].
    float rangeFloat(float min, float max);

private:
    std::mt19937_64 engine_;
};

}  // namespace tb
