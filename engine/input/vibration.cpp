/*
 * Filters buzz requests before they reach the current output.
 */
#include "engine/input/vibration.hpp"

#include <algorithm>

namespace tb {

void Vibration::buzz(float strength, int milliseconds) {
    if (!enabled || milliseconds < 1) return;
    output_->buzz({std::clamp(strength, 0.0f, 1.0f), milliseconds});
}

// A null output is ignored, so output_ stays set and buzz can use it unchecked.
void Vibration::setOutput(std::unique_ptr<VibrationOutput> output) {
    if (output) output_ = std::move(output);
}

}  // namespace tb
