#pragma once
// A size in whole pixels: of a window, its drawable area or a frame. The platform layer's windows
// and the renderer's frames both speak it.

namespace tb {

struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

}  // namespace tb
