#pragma once
// The game's uniform random integers, seedable so a run can be repeated exactly.
#include <cstdint>
#include <memory>

namespace tb {

class Random {
public:
    explicit Random(std::uint64_t seed = 1);
    ~Random();
    Random(Random&&) noexcept;
    Random& operator=(Random&&) noexcept;

    void seed(std::uint64_t s);
    // A whole number in [min, max): the maximum itself is never drawn. min >= max gives min.
    int range(int min, int max);
    // A number in [min, max].
    float rangeFloat(float min, float max);

private:
    // The standard 64-bit Mersenne Twister, kept out of this header, which every scene includes.
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

}  // namespace tb
