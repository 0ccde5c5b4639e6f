#pragma once
// What the page can read of a running game, for the browser test and for debugging from the
// browser's console: the active objects with their world positions and component classes, and
// the buttons with their rects in window pixels, so a test taps what the player sees.
#include <string>

#include "engine/core/scene.hpp"
#include "engine/render/render_types.hpp"

namespace tb {

// JSON: {"time": s, "objects": [{"path", "position": [x,y,z], "components": [...],
// "text"?, "button"?: {"rect": [x,y,w,h], "interactable"}}]}.
std::string probeScene(const Scene& scene, PixelSize window);

}  // namespace tb
