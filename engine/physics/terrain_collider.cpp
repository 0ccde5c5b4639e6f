/*
 * Turns a grid of height samples into a heightfield shape. Samples come from code or, on enabling,
 * from the named heightmap, and both ways pass through the checks in setHeights. Accepted samples
 * are copied into a shared, read-only block that shape() hands out.
 */
#include "engine/physics/terrain_collider.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"

namespace tb {

void TerrainCollider::describe(ClassBuilder<TerrainCollider>& b) {
    describeCollider(b);
    b.field("heightmap", &TerrainCollider::heightmap);
}

void TerrainCollider::OnEnable() {
    // Heights already set in code win over the asset. Loading comes before the base class call so
    // that shape() has its data by then.
    if (!heights_ && heightmap.heights()) {
        const Heightmap& h = *heightmap.heights();
        setHeights(h.samples(), h.width(), h.depth(), h.cellSize(), h.origin());
    }
    Collider::OnEnable();
}

void TerrainCollider::setHeights(std::span<const float> heights, int width, int depth,
                                 float cellSize, Vec2 origin) {
    const std::string where = "TerrainCollider on '" + object().name() + "'";
    // The old heights go before the checks, so a rejected call leaves none behind.
    heights_.reset();
    // Checking the sides first also keeps negative values out of the size product below.
    if (width < 2 || depth < 2) {
        log::error(where + ": a grid of " + std::to_string(width) + " x " + std::to_string(depth) +
                   " samples needs at least 2 on each side");
    } else if (!(cellSize > 0)) {
        log::error(where + ": cell size " + std::to_string(cellSize) + " is not positive");
    } else if (heights.size() != static_cast<std::size_t>(width) * depth) {
        log::error(where + ": " + std::to_string(heights.size()) + " heights given for a grid of " +
                   std::to_string(width) + " x " + std::to_string(depth));
    } else if (const auto bad = std::find_if(heights.begin(), heights.end(),
                                             [](float h) { return !std::isfinite(h); });
               bad != heights.end()) {
        log::error(where + ": height " + std::to_string(bad - heights.begin()) +
                   " is not a finite number");
    } else {
        // A new block is built each time, so holders of the earlier one keep it unchanged.
        auto data = std::make_shared<HeightfieldData>();
        data->heights.assign(heights.begin(), heights.end());
        data->width = width;
        data->depth = depth;
        data->cellSize = cellSize;
        data->origin = origin;
        // Safe to dereference: at least 2 x 2 finite samples got this far.
        const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
        data->minHeight = *lo;
        data->maxHeight = *hi;
        heights_ = std::move(data);
    }
    shapeChanged();
}

ColliderShape TerrainCollider::shape() const {
    ColliderShape s;
    if (!heights_) return s;
    s.kind = ColliderShape::Kind::Heightfield;
    s.heightfield = heights_;
    return s;
}

}  // namespace tb
