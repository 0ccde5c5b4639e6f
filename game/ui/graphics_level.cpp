#include "game/ui/graphics_level.hpp"

namespace game {

// LEAD: the renderer has no quality level of its own yet (the art pass adds one, with shadow
// map size, render scale, particle share and draw distance per level). When it lands, this is
// the one call site to point at it:
//     if (auto* render = scene.system<tb::RenderSystem>())
//         render->renderer().setGraphicsQuality(static_cast<tb::GraphicsQuality>(level));
// (both enums list Low, Medium, High in that order). Until then the setting is stored and shown
// but draws the same frames.
void applyGraphicsLevel(tb::Scene& /*scene*/, GraphicsLevel /*level*/) {}

}  // namespace game
