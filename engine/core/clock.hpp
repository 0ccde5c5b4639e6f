#pragma once
// Game time. Frames take a variable real time; physics runs at a fixed step of game time drawn
// from an accumulator. The time scale multiplies game time: at 0, physics ticks and scaled waits
// stand still while frame ticks go on with a frame time of 0. Unscaled time always runs.
// A hold stops game time just as a time scale of 0 does, but beside the scale, so a pause of the
// game's own and the ads' scale never undo each other.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

    // Each holder (a name: "pause menu") holds game time until it lets go; the time scale is
    // neither read nor written, so an ad that starts or ends while the game is held leaves it
    // held, and letting go leaves the scale as the ads last set it.
    void setHeld(std::string_view holder, bool held);
    bool held() const { return !holders_.empty(); }
    bool heldBy(std::string_view holder) const {
        return std::find(holders_.begin(), holders_.end(), holder) != holders_.end();
    }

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
    std::vector<std::string> holders_;
    double deltaTime_ = 0;
    double unscaledDelta_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedTime_ = 0;
    double accumulator_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace tb
