#pragma once
// Haptic feedback: short buzzes of the phone (the browser's vibration call) and of a gamepad
// (its rumble motors) when the game wants the player to feel a moment. One switch turns it all
// off (the settings screen holds it). Without a device the null output keeps the buzzes, so
// tests can see them.
#include <memory>
#include <vector>

namespace tb {

struct Buzz {
    float strength = 1.0f;  // 0..1
    int milliseconds = 0;
    bool operator==(const Buzz&) const = default;
};

class VibrationOutput {
public:
    virtual ~VibrationOutput() = default;
    virtual void buzz(const Buzz& buzz) = 0;
};

// The null twin: keeps what it was asked to do.
class NullVibration : public VibrationOutput {
public:
    void buzz(const Buzz& b) override { buzzes.push_back(b); }
    std::vector<Buzz> buzzes;
};

class Vibration {
public:
    Vibration() : output_(std::make_unique<NullVibration>()) {}

    bool enabled = true;

    // Ignored while switched off; strength is clamped to 0..1, lengths below 1 ms do nothing.
    void buzz(float strength, int milliseconds);
    void setOutput(std::unique_ptr<VibrationOutput> output);
    VibrationOutput& output() { return *output_; }

private:
    std::unique_ptr<VibrationOutput> output_;
};

}  // namespace tb
