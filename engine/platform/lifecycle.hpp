#pragma once
// The game's life as the system sees it: it goes to the background or loses focus (Pause; the
// game saves there), comes back (Resume), or is closed (Quit). The input pump finds these in the
// device events it is fed, so a replay pauses where the recorded run did; the app hands them on.
#include <span>

namespace tb {

class Scene;

enum class LifecycleEvent { Pause, Resume, Quit };

// Tells the scene of every Pause and Resume in order; whether a Quit is among the events.
bool deliverLifecycle(Scene& scene, std::span<const LifecycleEvent> events);

}  // namespace tb
