#pragma once
// What the page can read of a running game, for the browser test and for debugging from the
// browser's console: the active objects with their world positions and component classes, and
// the buttons with their rects in window pixels, so a test taps what the player sees.
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>

#include "engine/core/scene.hpp"

namespace tb {

// {"time": s, "classes": [every component class in the scene, active or not],
// "objects": [active objects: {"path", "position": [x,y,z], "components": [...], "text"?,
// "button"?: {"rect": [x,y,w,h] in the UI's window pixels, "interactable", "pressed", "holding",
// "reachable": a press at its middle reaches it (nothing is drawn over it),
// "onClick", "onHold": the wired method names}}],
// "preferences": {key: value, or null when the store has no such key}}.
nlohmann::json probeScene(Scene& scene, std::span<const std::string_view> preferenceKeys);

}  // namespace tb
