#include "engine/core/clock.hpp"

#include <algorithm>
#include <cmath>

namespace tb {

void Clock::setHeld(std::string_view holder, bool held) {
    const auto at = std::find(holders_.begin(), holders_.end(), holder);
    if (held && at == holders_.end()) holders_.emplace_back(holder);
    if (!held && at != holders_.end()) holders_.erase(at);
}

int Clock::beginFrame(double realSeconds) {
    ++frame_;
    if (!(realSeconds > 0)) realSeconds = 0;  // also NaN
    realSeconds = std::min(realSeconds, kMaxFrameTime);
    unscaledDelta_ = realSeconds;
    unscaledTime_ += realSeconds;
    deltaTime_ = held() ? 0.0 : realSeconds * timeScale_;
    time_ += deltaTime_;
    accumulator_ += deltaTime_;
    // A little slack so that frames of exactly one step do not lose a step to rounding.
    const double steps = std::floor((accumulator_ + 1e-9) / kFixedStep);
    accumulator_ = std::max(0.0, accumulator_ - steps * kFixedStep);
    return static_cast<int>(steps);
}

}  // namespace tb
