#include "engine/core/clock.hpp"

#include <algorithm>
#include <cmath>

namespace tb {

int Clock::beginFrame(double realSeconds) {
    ++frame_;
    if (!(realSeconds > 0)) realSeconds = 0;  // also NaN
    realSeconds = std::min(realSeconds, kMaxFrameTime);
    unscaledDelta_ = realSeconds;
    unscaledTime_ += realSeconds;
    deltaTime_ = realSeconds * timeScale_;
    time_ += deltaTime_;
    accumulator_ += deltaTime_;
    // A little slack so that frames of exactly one step do not lose a step to rounding.
    const double steps = std::floor((accumulator_ + 1e-9) / kFixedStep);
    accumulator_ = std::max(0.0, accumulator_ - steps * kFixedStep);
    return static_cast<int>(steps);
}

}  // namespace tb
