#pragma once
// The autopilot's map of where a tank can drive: a grid over the map's ground, built from what a
// player sees of the map (the terrain's shape, walls, rocks, houses and towers, read from their
// colliders), with the cells a tank cannot enter marked blocked: under an obstacle (widened by
// the tank's half width) or too steep. Routes are found on it with Dijkstra's algorithm, and it
// tells whether a straight line of fire from one point to another clears the ground and the
// obstacles in between.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"

namespace tb {
class SceneObject;
class Collider;
}  // namespace tb

namespace tb::autopilot {

struct Box3 {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 centre() const { return (min + max) * 0.5f; }
};

// A collider's bounds in world space; none for a collider without a shape.
std::optional<Box3> worldBounds(const Collider& collider);
// The bounds of every solid collider on the object and under it.
std::optional<Box3> solidBounds(const SceneObject& object);

struct Cell {
    int x = 0;
    int z = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct NavSettings {
    float cellSize = 1.0f;
    float clearance = 2.1f;   // from a tank's middle to the nearest obstacle it can pass
    float maxSlope = 0.6f;    // rise over run the tank still climbs
    float stepHeight = 0.6f;  // an obstacle lower than this above the ground is driven over
    float headroom = 4.0f;    // an obstacle higher than this above the ground is driven under
};

class NavGrid {
public:
    // The grid over a map: its terrain gives the ground, every solid collider in it (terrain
    // aside) an obstacle. Objects in `ignore` (and under them) are left out.
    static NavGrid build(const SceneObject& map, const NavSettings& settings,
                         const std::vector<const SceneObject*>& ignore = {});
    // The grid of the map's terrain alone: its heights, and the cells off it or too steep
    // blocked. A map's terrain stays where it is, so this is worked out once per map and the
    // obstacles, which come and go, are stamped on a copy of it.
    static NavGrid ground(const SceneObject& map, const NavSettings& settings,
                          const std::vector<const SceneObject*>& ignore = {});
    // This ground grid with the map's obstacles as they stand now.
    NavGrid withObstacles(const SceneObject& map, const NavSettings& settings,
                          const std::vector<const SceneObject*>& ignore = {}) const;

    bool empty() const { return width_ == 0; }
    int width() const { return width_; }
    int depth() const { return depth_; }
    bool inside(Cell c) const { return c.x >= 0 && c.z >= 0 && c.x < width_ && c.z < depth_; }
    Cell cellAt(Vec2 xz) const;
    Vec2 centre(Cell c) const;
    bool blocked(Cell c) const { return !inside(c) || blocked_[index(c)] != 0; }
    // Height of the ground, and of the highest thing standing on the cell.
    float ground(Cell c) const { return ground_[index(c)]; }
    float top(Cell c) const { return top_[index(c)]; }
    // The nearest free cell to `c`, searching outwards; `c` itself when it is free.
    std::optional<Cell> nearestFree(Cell c, int maxRings = 6) const;
    // Marks a cell blocked for good (something the tank ran into that the colliders missed).
    void block(Cell c);

    // Cost of reaching every cell from `from` over free cells, moving to the eight
    // neighbours; `extra` (per cell, may be empty) is added on entering a cell. Unreachable
    // cells hold a negative cost.
    std::vector<float> costsFrom(Cell from, const std::vector<float>& extra) const;
    // The cheapest way to `to` along those costs, as world xz points from the start to `to`;
    // empty when `to` cannot be reached.
    std::vector<Vec2> route(const std::vector<float>& costs, Cell to) const;

    // A straight line from `from` to `to` (world points) passes `margin` over the ground and
    // every obstacle, apart from those within `spare` of `to` (the target itself).
    bool clearLine(const Vec3& from, const Vec3& to, float spare, float margin = 0.2f) const;

private:
    std::size_t index(Cell c) const {
        return static_cast<std::size_t>(c.z) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(c.x);
    }

    Vec2 origin_{0.0f};
    float cell_ = 1.0f;
    int width_ = 0;
    int depth_ = 0;
    std::vector<std::uint8_t> blocked_;
    std::vector<float> ground_;
    std::vector<float> top_;
};

// The height of a terrain collider's surface at a world xz; none outside it.
std::optional<float> terrainHeight(const SceneObject& terrain, Vec2 xz);

}  // namespace tb::autopilot
