#pragma once
// Small value types shared by every renderer: resource handles, pixel sizes and frame figures.
#include <cstdint>

#include "engine/core/pixel_size.hpp"

namespace tb {

// Handles are plain ids, never reused within one renderer, so a stale handle misses instead of
// drawing somebody else's mesh. Id 0 means "none".
struct MeshHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const MeshHandle&, const MeshHandle&) = default;
};

struct TextureHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const TextureHandle&, const TextureHandle&) = default;
};

// A rectangle in window pixels: origin at the top-left corner, y grows downwards.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// What one frame cost. Draw calls count every draw the backend issues (shadow pass included).
struct FrameStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int meshDraws = 0;        // mesh draws in the frame description
    int meshDrawsCulled = 0;  // of those, outside the camera's view
    int shadowCasters = 0;    // mesh draws drawn into the shadow map
    friend bool operator==(const FrameStats&, const FrameStats&) = default;
};

struct TextureSettings {
    bool repeat = true;  // wrap around (scrolling belts); clamp to the edge otherwise
    bool smooth = true;  // linear filtering with mipmaps; nearest otherwise
    friend bool operator==(const TextureSettings&, const TextureSettings&) = default;
};

}  // namespace tb
