#pragma once
// The active UI as the renderer's overlay items, in draw order (see ui_tree.hpp): for each
// object its images and labels in component order. Images become textured quads (a fill makes
// several, see image_fill.hpp) coloured by the image's colour times its button's tint; labels
// become text at their font size times the canvas scale. Nothing is clipped. A focused button
// gets a ring of its focusColor round its rect, after everything else.
#include <functional>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/render/render_frame.hpp"
#include "engine/ui/sprite.hpp"

namespace tb {

// The renderer's texture for a sprite (see ui_painter.hpp); a null handle draws the
// image as a plain coloured rect.
using SpriteTextureLookup = std::function<TextureHandle(const Sprite&)>;

std::vector<OverlayItem> buildUiOverlay(const Scene& scene, PixelSize window,
                                        const SpriteTextureLookup& textureOf = {});

}  // namespace tb
