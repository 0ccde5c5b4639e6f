/*
 * Passes the level to the scene's renderer; a scene without a render system is left alone.
 */
#include "game/ui/graphics_level.hpp"

#include "engine/render/render_system.hpp"

namespace game {

void applyGraphicsLevel(tb::Scene& scene, GraphicsLevel level) {
    if (auto* render = scene.system<tb::RenderSystem>())
        render->renderer().setGraphicsQuality(level);
}

}  // namespace game
