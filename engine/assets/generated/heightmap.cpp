/*
 * Stores ground heights on a grid, answers height and slope queries at grid indices or world
 * positions, and presses flat pads into the result. The index accessors clamp or reject
 * out-of-range indices, and the interpolated queries are built on them. Pads write back into the
 * same samples they read, so where two pads overlap the outcome depends on the order they are
 * applied in.
 */
#include "engine/assets/generated/heightmap.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/generated/parameter_check.hpp"
#include "engine/core/log.hpp"

namespace tb {

// The sample count uses the checked members, not the raw arguments, so width_ and depth_ must stay
// declared before samples_.
Heightmap::Heightmap(int width, int depth, float cellSize, Vec2 origin)
    : width_(paramcheck::atLeast("heightmap width", width, 2)),
      depth_(paramcheck::atLeast("heightmap depth", depth, 2)),
      cellSize_(paramcheck::positive("heightmap cell size", cellSize)),
      origin_(origin),
      samples_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(depth_), 0.0f) {}

Heightmap Heightmap::fromSamples(int width, int depth, float cellSize, std::vector<float> samples,
                                 Vec2 origin) {
    Heightmap map(width, depth, cellSize, origin);
    if (samples.size() != map.samples_.size()) {
        log::warning("heightmap of " + std::to_string(map.width_) + " x " +
                     std::to_string(map.depth_) + " samples was given " +
                     std::to_string(samples.size()) + " heights");
        // Only the tail is padded or cut; rows are not laid out again, so a list made for another
        // width comes out sheared.
        samples.resize(map.samples_.size(), 0.0f);
    }
    map.samples_ = std::move(samples);
    return map;
}

// Counts the gaps between samples: 101 samples 2 m apart cover 200 m, not 202.
Vec2 Heightmap::extent() const {
    return Vec2{static_cast<float>(width_ - 1), static_cast<float>(depth_ - 1)} * cellSize_;
}

float Heightmap::sample(int x, int z) const {
    x = std::clamp(x, 0, width_ - 1);
    z = std::clamp(z, 0, depth_ - 1);
    return samples_[static_cast<std::size_t>(z) * width_ + x];
}

void Heightmap::setSample(int x, int z, float height) {
    // Clamping here as sample() does would pile stray writes onto the edge samples.
    if (x < 0 || z < 0 || x >= width_ || z >= depth_) return;
    samples_[static_cast<std::size_t>(z) * width_ + x] = height;
}

Vec3 Heightmap::samplePosition(int x, int z) const {
    return {origin_.x + x * cellSize_, sample(x, z), origin_.y + z * cellSize_};
}

Vec3 Heightmap::normalAt(int x, int z) const {
    // Central differences inside, one-sided at the edges (the clamped read repeats the edge).
    const int left = std::max(x - 1, 0), right = std::min(x + 1, width_ - 1);
    const int back = std::max(z - 1, 0), front = std::min(z + 1, depth_ - 1);
    // The divisor is the distance really spanned: two cells inside, one at an edge.
    const float slopeX = (sample(right, z) - sample(left, z)) / ((right - left) * cellSize_);
    const float slopeZ = (sample(x, front) - sample(x, back)) / ((front - back) * cellSize_);
    // For a surface y = h(x, z) this is the upward normal; a slope of 1 along x gives about
    // (-0.71, 0.71, 0).
    return glm::normalize(Vec3{-slopeX, 1.0f, -slopeZ});
}

float Heightmap::heightAt(float worldX, float worldZ) const {
    const float gx = std::clamp((worldX - origin_.x) / cellSize_, 0.0f, width_ - 1.0f);
    const float gz = std::clamp((worldZ - origin_.y) / cellSize_, 0.0f, depth_ - 1.0f);
    // Stopping at width_ - 2 keeps x0 + 1 on the map: with 101 samples, gx = 100 gives x0 = 99 and
    // tx = 1.
    const int x0 = std::min(static_cast<int>(gx), width_ - 2);
    const int z0 = std::min(static_cast<int>(gz), depth_ - 2);
    const float tx = gx - x0, tz = gz - z0;
    const float back = sample(x0, z0) + (sample(x0 + 1, z0) - sample(x0, z0)) * tx;
    const float front = sample(x0, z0 + 1) + (sample(x0 + 1, z0 + 1) - sample(x0, z0 + 1)) * tx;
    return back + (front - back) * tz;
}

float Heightmap::minHeight() const {
    return *std::min_element(samples_.begin(), samples_.end());
}

float Heightmap::maxHeight() const {
    return *std::max_element(samples_.begin(), samples_.end());
}

void flattenArea(Heightmap& map, const FlatPad& pad) {
    const float radius = std::max(pad.radius, 0.0f);
    const float blend = std::max(pad.blend, 0.0f);
    // Read before the loop writes anything, so the pad settles on the ground as it was.
    const float height = pad.height.value_or(map.heightAt(pad.centre.x, pad.centre.y));
    const float reach = radius + blend;
    const float cell = map.cellSize();
    const Vec2 origin = map.origin();
    // Only the samples under the pad's square are visited.
    const int x0 =
        std::max(0, static_cast<int>(std::floor((pad.centre.x - reach - origin.x) / cell)));
    const int x1 = std::min(map.width() - 1,
                            static_cast<int>(std::ceil((pad.centre.x + reach - origin.x) / cell)));
    const int z0 =
        std::max(0, static_cast<int>(std::floor((pad.centre.y - reach - origin.y) / cell)));
    const int z1 = std::min(map.depth() - 1,
                            static_cast<int>(std::ceil((pad.centre.y + reach - origin.y) / cell)));
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const Vec3 p = map.samplePosition(x, z);
            const float distance = glm::length(Vec2{p.x, p.z} - pad.centre);
            // This also keeps the division below from running with a blend of 0, since radius and
            // reach are then equal.
            if (distance >= reach) continue;
            float t = distance <= radius ? 0.0f : (distance - radius) / blend;
            // Smoothstep, level at both ends so no crease shows: radius 4, blend 4 and distance 5
            // give t = 0.25, eased to about 0.16.
            t = t * t * (3.0f - 2.0f * t);
            map.setSample(x, z, height + (p.y - height) * t);
        }
    }
}

}  // namespace tb
