#pragma once
// The one way input reaches the game: device events (SdlInputPump) and replayed ones
// (InputReplay) are both fed here, so a replay goes through the very same steps. Besides the
// InputState it tells the app loop about pausing and quitting.
#include <span>
#include <vector>

#include "engine/input/input_log.hpp"
#include "engine/input/input_state.hpp"
#include "engine/platform/lifecycle.hpp"

namespace tb {

class InputPump {
public:
    explicit InputPump(GamepadSettings settings = {}) : state_(settings) {}

    // Starts a frame: clears the last frame's edges and lifecycle events.
    void beginFrame(FrameNumber frame);
    void feed(const InputEvent& event);

    FrameNumber frame() const { return frame_; }
    // Events fed since the frame began, of any kind.
    std::size_t eventsThisFrame() const { return eventsThisFrame_; }
    const InputState& state() const { return state_; }
    // Pause when the game loses focus or goes to the background, Resume when it has both back,
    // Quit when the player closes it.
    std::span<const LifecycleEvent> lifecycle() const { return lifecycle_; }
    bool paused() const { return !focused_ || !foreground_; }

    // From now on every fed event is kept with its frame.
    void startRecording() { recording_ = true; }
    const InputLog& recorded() const { return recorded_; }

private:
    void setPauseInputs(bool focused, bool foreground);

    InputState state_;
    FrameNumber frame_ = 0;
    std::size_t eventsThisFrame_ = 0;
    std::vector<LifecycleEvent> lifecycle_;
    bool focused_ = true;
    bool foreground_ = true;
    bool recording_ = false;
    InputLog recorded_;
};

// Plays a log back into a pump, frame by frame.
class InputReplay {
public:
    explicit InputReplay(InputLog log) : log_(std::move(log)) {}

    // Feeds every logged event up to and including the pump's current frame.
    void feedFrame(InputPump& pump);
    bool finished() const { return next_ == log_.size(); }

private:
    InputLog log_;
    std::size_t next_ = 0;
};

}  // namespace tb
