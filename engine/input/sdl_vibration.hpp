#pragma once
// Vibration on the device: the rumble of every game controller that the input pump has opened,
// and in the browser the page's vibration call (phones that have a motor).
#include "engine/input/vibration.hpp"

namespace tb {

class SdlVibration : public VibrationOutput {
public:
    void buzz(const Buzz& buzz) override;
};

}  // namespace tb
