#pragma once
// A heightfield collider for terrain, lined up with the terrain mesh built from the same heights:
// sample (x, z) stands at local (origin.x + x * cellSize, height, origin.y + z * cellSize),
// rows of `width` samples along x, `depth` rows along z, and each grid cell is split along the
// diagonal from (x, z) to (x + 1, z + 1), as the mesh is. Static scenery only: under a body it
// is left out, with a warning. Rays from below the surface pass through it.
#include <memory>
#include <span>

#include "engine/assets/heightmap_asset.hpp"
#include "engine/physics/collider.hpp"

namespace tb {

class TerrainCollider : public ComponentOf<TerrainCollider, Collider> {
public:
    // The heights by the name the scene data gives them: taken when the collider is enabled,
    // unless heights were set in code before.
    HeightmapAsset heightmap;

    static void describe(ClassBuilder<TerrainCollider>& b);

    // Copies share the heights. A sample count that is not width x depth, a side under 2
    // samples, a height that is not finite or a cell size that is not positive drops the heights
    // with an error naming the object.
    void setHeights(std::span<const float> heights, int width, int depth, float cellSize,
                    Vec2 origin = Vec2{0.0f});
    const std::shared_ptr<const HeightfieldData>& heights() const { return heights_; }

    ColliderShape shape() const override;

    void OnEnable() override;

private:
    std::shared_ptr<const HeightfieldData> heights_;
};

}  // namespace tb
