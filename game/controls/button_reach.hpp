#pragma once
// Keys and gamepads press on-screen buttons as a finger would, so they ask first what a finger
// could reach: a button that is shown and enabled, with the middle of its rect on the screen
// (not slid off it with a closed panel, nor shrunk away with one) and nothing over it (a panel
// on top, a loading screen, an ad).
#include <optional>

#include "engine/render/render_types.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_system.hpp"

namespace game {

// The object's rect in window pixels (an object without a rect fills its parent's); none when
// it is on no canvas.
std::optional<tb::PixelRect> screenRect(const tb::SceneObject& object, tb::PixelSize window);

bool reachable(const tb::UiButton& button, const tb::UiSystem& ui);

}  // namespace game
