#pragma once
// Terrain heights on a regular grid. Sample (x, z) sits at world (origin.x + x * cellSize,
// origin.y + z * cellSize); samples are stored row by row, z rows of x samples.
#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.hpp"

namespace tb {

class Heightmap {
public:
    // A flat 2 x 2 map, so every operation is valid on a default value.
    Heightmap() : Heightmap(2, 2, 1.0f) {}
    // Flat at height 0. Fewer than 2 samples a side or a cell size that is not positive is
    // raised to the smallest usable value, with a warning.
    Heightmap(int width, int depth, float cellSize, Vec2 origin = Vec2{0.0f});
    // Heights given row by row; a list of the wrong length is padded with zeros or cut, with a
    // warning.
    static Heightmap fromSamples(int width, int depth, float cellSize, std::vector<float> samples,
                                 Vec2 origin = Vec2{0.0f});

    int width() const { return width_; }
    int depth() const { return depth_; }
    float cellSize() const { return cellSize_; }
    Vec2 origin() const { return origin_; }
    // World size covered, from the first sample to the last.
    Vec2 extent() const;
    std::span<const float> samples() const { return samples_; }

    // Grid indices outside the map read the nearest edge sample; writes outside are ignored.
    float sample(int x, int z) const;
    void setSample(int x, int z, float height);
    Vec3 samplePosition(int x, int z) const;
    // Unit normal from the neighbouring samples.
    Vec3 normalAt(int x, int z) const;

    // Bilinear between the four surrounding samples; outside the map, the nearest edge.
    float heightAt(float worldX, float worldZ) const;

    float minHeight() const;
    float maxHeight() const;

    friend bool operator==(const Heightmap&, const Heightmap&) = default;

private:
    int width_ = 2;
    int depth_ = 2;
    float cellSize_ = 1.0f;
    Vec2 origin_{0.0f};
    std::vector<float> samples_;
};

// A flat round pad: the start position, a tower's footing, the gate. Inside `radius` the
// ground is at `height` (the ground height at the centre when absent); over the next `blend`
// metres it eases back into the terrain around it.
struct FlatPad {
    Vec2 centre{0.0f};
    float radius = 4.0f;
    float blend = 4.0f;
    std::optional<float> height{};
};

void flattenArea(Heightmap& map, const FlatPad& pad);

}  // namespace tb
