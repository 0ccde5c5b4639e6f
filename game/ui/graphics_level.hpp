#pragma once
// Hands the player's graphics setting to the renderer: the one place the setting meets it.
#include "engine/core/scene.hpp"
#include "game/shared/game_settings.hpp"

namespace game {

void applyGraphicsLevel(tb::Scene& scene, GraphicsLevel level);

}  // namespace game
