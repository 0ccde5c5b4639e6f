/*
 * Passes pauses and resumes on to the scene and reports a quit to the caller.
 */
#include "engine/platform/lifecycle.hpp"

#include "engine/core/scene.hpp"

namespace tb {

bool deliverLifecycle(Scene& scene, std::span<const LifecycleEvent> events) {
    bool quit = false;
    for (LifecycleEvent e : events) {
        // Quit doesn't end the loop: {Quit, Pause} still broadcasts the pause, then returns true.
        if (e == LifecycleEvent::Quit)
            quit = true;
        else
            scene.broadcastPause(e == LifecycleEvent::Pause);
    }
    return quit;
}

}  // namespace tb
