#pragma once
// The visible part of a filled image as axis-aligned pieces, each with its own part of the
// sprite, so the overlay draws fills with plain textured quads. A radial fill is cut into
// one-pixel bands (at most 512), each band showing the stretches of its centre line that lie
// inside the swept angle.
#include <vector>

#include "engine/render/render_frame.hpp"
#include "engine/ui/ui_image.hpp"

namespace tb {

struct FillPiece {
    PixelRect rect;
    UvRect uv;
};

// `amount` is taken within 0..1. A fill of 1 (or FillMethod::None) is the whole rect.
std::vector<FillPiece> fillPieces(const PixelRect& rect, const UvRect& uv, FillMethod method,
                                  float amount);

}  // namespace tb
