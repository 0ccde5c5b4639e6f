#pragma once
// Where a hint goes beside its control when the side it prefers is taken: each side it may take
// is tried in turn and the first whose plate lies in the window, clear of everything else shown,
// wins; where none is clear, the one that covers least. Everything else shown is every visible
// image, button and label of the UI that is not hidden under an opaque panel, the hint's own
// control, its face and the panels it sits on left out (a rect that holds the whole control is
// its backdrop, not a neighbour).
#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/render/render_types.hpp"
#include "game/controls/hint_label.hpp"

namespace game {

// Index into `spots` of the clearest one; 0 when there are none. A spot across the edge of
// one of `backdrops` (the card its control sits on) counts the smaller of its parts on and off
// the backdrop as covered: a hint sits wholly on the card or wholly beside it.
std::size_t clearestSpot(std::span<const tb::PixelRect> spots,
                         std::span<const tb::PixelRect> others,
                         std::span<const tb::PixelRect> backdrops, tb::PixelSize window);

struct Surroundings {
    std::vector<tb::PixelRect> others;     // what a hint must keep off
    std::vector<tb::PixelRect> backdrops;  // the shown images that hold the control's rect
};

// The rects, in window pixels, that a hint beside `control` must keep off: visible images,
// buttons and labels' letters, leaving out `hint` and what lies under it, what an opaque panel
// drawn later covers, every rect that holds the control's (those are its backdrops) and what of
// the control's own lies inside it.
Surroundings rectsAround(const tb::Scene& scene, const tb::SceneObject& control,
                         const tb::SceneObject* hint, tb::PixelSize window);

// Puts `hint` (shown, attached to `control`) at the clearest of `sides`, in the order given.
void placeClear(HintLabel& hint, const tb::SceneObject& control, std::span<const HintStyle> sides,
                const tb::Scene& scene, tb::PixelSize window);

}  // namespace game
