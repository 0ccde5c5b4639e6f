#include "engine/core/random.hpp"

#include <random>

namespace tb {

struct Random::Engine {
    std::mt19937_64 generator;
};

Random::Random(std::uint64_t seed)
    : engine_(std::make_unique<Engine>(Engine{std::mt19937_64(seed)})) {}
Random::~Random() = default;
Random::Random(Random&&) noexcept = default;
Random& Random::operator=(Random&&) noexcept = default;

void Random::seed(std::uint64_t s) {
    engine_->generator.seed(s);
}

int Random::range(int min, int max) {
    if (min >= max) return min;
    // Drawn by hand rather than with a standard distribution, whose output differs between
    // standard libraries: a replay must give the same numbers on every build.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t x;
    do {
        x = engine_->generator();
    } while (x >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(x % span));
}

float Random::rangeFloat(float min, float max) {
    const double unit = static_cast<double>(engine_->generator() >> 11) * 0x1.0p-53;
    return static_cast<float>(min + (max - min) * unit);
}

}  // namespace tb
