/*
 * Checks this frame's events besides the paused state, so a pause already over by now still
 * counts.
 */
#include "game/controls/input_frame.hpp"

#include <algorithm>

namespace game {

bool focusLostThisFrame(const tb::InputPump& pump) {
    const auto events = pump.lifecycle();
    return pump.paused() ||
           std::find(events.begin(), events.end(), tb::LifecycleEvent::Pause) != events.end();
}

}  // namespace game
