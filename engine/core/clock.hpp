#pragma once
// Game time. Frames take a variable real time; physics runs at a fixed step of game time drawn
// from an accumulator. The time scale multiplies game time: at 0, physics ticks and scaled waits
// stand still while frame ticks go on with a frame time of 0. Unscaled time always runs.
#include <cstdint>

namespace tb {

// Game time is summed frame by frame, so a wait of exactly one second must count as over when
// the sum reads 0.9999999999. Every "is it time yet" test allows this much.
inline constexpr double kTimeEpsilon = 1e-6;

class Clock {
public:
    static constexpr double kFixedStep = 0.02;
    // A longer frame (a phone waking up) counts as this long, so physics takes at most
    // kMaxFrameTime / kFixedStep steps and nothing tunnels or explodes.
    static constexpr double kMaxFrameTime = 0.2;

    // Starts a frame that took `realSeconds`; returns the number of physics steps it runs.
    int beginFrame(double realSeconds);

    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }

    float deltaTime() const { return static_cast<float>(deltaTime_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    float fixedStep() const { return static_cast<float>(kFixedStep); }
    std::uint64_t frameCount() const { return frame_; }
    // How far the game time is between the last physics step and the next, 0..1.
    float interpolation() const { return static_cast<float>(accumulator_ / kFixedStep); }

    // Called by the frame loop after each physics step.
    void advanceFixed() { fixedTime_ += kFixedStep; }

private:
    double timeScale_ = 1.0;
    double deltaTime_ = 0;
    double unscaledDelta_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedTime_ = 0;
    double accumulator_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace tb
