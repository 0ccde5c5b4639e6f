/*
 * Passes each event to the input state, records it if asked, and derives pause, resume and quit
 * from it. beginFrame() comes before a frame's feed() calls, as it sets the frame number that
 * recording and replay go by.
 */
#include "engine/input/input_pump.hpp"

namespace tb {

void InputPump::beginFrame(FrameNumber frame) {
    frame_ = frame;
    eventsThisFrame_ = 0;
    state_.beginFrame();
    lifecycle_.clear();
}

void InputPump::feed(const InputEvent& event) {
    if (recording_) recorded_.push_back({frame_, event});
    ++eventsThisFrame_;
    state_.apply(event);
    if (const auto* focus = std::get_if<FocusEvent>(&event)) {
        setPauseInputs(focus->focused, foreground_);
    } else if (const auto* app = std::get_if<AppStateEvent>(&event)) {
        setPauseInputs(focused_, app->foreground);
    } else if (std::holds_alternative<QuitEvent>(event)) {
        lifecycle_.push_back(LifecycleEvent::Quit);
    }
}

void InputPump::setPauseInputs(bool focused, bool foreground) {
    const bool wasPaused = paused();
    focused_ = focused;
    foreground_ = foreground;
    // Phones report both focus and background for one trip to the home screen: one pause.
    if (paused() != wasPaused)
        lifecycle_.push_back(paused() ? LifecycleEvent::Pause : LifecycleEvent::Resume);
}

void InputReplay::feedFrame(InputPump& pump) {
    // Entries of skipped frames are fed too: if the pump goes from 5 to 8, those of 6 and 7 arrive
    // in 8.
    while (next_ < log_.size() && log_[next_].frame <= pump.frame())
        pump.feed(log_[next_++].event);
}

}  // namespace tb
