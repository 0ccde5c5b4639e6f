/*
 * Turns the colliders under a map object into a grid of free and blocked cells, then answers route
 * and line-of-fire questions on it. Terrain comes first and fixes the grid's size, ground heights
 * and steep cells; obstacles are then stamped on a copy. Collider shapes are reduced to
 * world-aligned boxes, so the stamping works with rectangles. For a route, costsFrom() spreads
 * costs out from the start and route() walks back down them from the goal, so both must use the
 * same grid. Blocked cells serve driving, while the separate top heights serve shooting.
 */
#include "app/autopilot/nav_grid.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/autopilot/scene_lookup.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/terrain_collider.hpp"

namespace tb::autopilot {
namespace {

// Opposite corners in the collider's own space, measured from the shape's centre; worldBounds()
// adds the centre offset.
struct LocalBox {
    Vec3 lo;
    Vec3 hi;
};

std::optional<LocalBox> shapeBox(const ColliderShape& s) {
    // Half extents for a round shape: the radius on two axes and the half length on its own axis.
    // A cylinder 4 high with radius 0.5 along y reaches (0.5, 2, 0.5).
    const auto along = [&](float half, float radius) {
        Vec3 h(radius);
        h[static_cast<int>(s.axis)] = half;
        return LocalBox{-h, h};
    };
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return LocalBox{-s.size * 0.5f, s.size * 0.5f};
        case ColliderShape::Kind::Sphere:
            return LocalBox{Vec3(-s.radius), Vec3(s.radius)};
        case ColliderShape::Kind::Capsule:
            // A capsule is at least as long as its two round ends, so a height below the diameter
            // still gives the full sphere.
            return along(std::max(s.height * 0.5f, s.radius), s.radius);
        case ColliderShape::Kind::Cylinder:
            return along(s.height * 0.5f, s.radius);
        case ColliderShape::Kind::ConvexHull:
        case ColliderShape::Kind::TriangleMesh: {
            if (!s.mesh || s.mesh->vertices.empty()) return std::nullopt;
            // Starts from a real vertex; starting from zero would stretch the box to the origin
            // for a mesh that lies away from it.
            LocalBox b{s.mesh->vertices.front(), s.mesh->vertices.front()};
            for (const Vec3& v : s.mesh->vertices) {
                b.lo = glm::min(b.lo, v);
                b.hi = glm::max(b.hi, v);
            }
            return b;
        }
        case ColliderShape::Kind::Heightfield: {
            if (!s.heightfield) return std::nullopt;
            const HeightfieldData& h = *s.heightfield;
            // Samples sit on the cell corners, so 65 samples spaced 2 apart span 128, not 130. The
            // origin's y is the z coordinate.
            return LocalBox{
                Vec3(h.origin.x, h.minHeight, h.origin.y),
                Vec3(h.origin.x + static_cast<float>(h.width - 1) * h.cellSize, h.maxHeight,
                     h.origin.y + static_cast<float>(h.depth - 1) * h.cellSize)};
        }
        case ColliderShape::Kind::None:
            break;
    }
    return std::nullopt;
}

bool underAny(const SceneObject& o, const std::vector<const SceneObject*>& roots) {
    return std::any_of(roots.begin(), roots.end(),
                       [&](const SceneObject* r) { return r && isUnder(o, *r); });
}

bool isTerrain(const Collider& c) {
    return dynamic_cast<const TerrainCollider*>(&c) != nullptr;
}

// Thrown about by shells and the tank itself: not worth steering round.
bool movesFreely(const Collider& c) {
    // A collider with no body, or with a kinematic one, counts as a fixed obstacle.
    const RigidBody* body = c.attachedRigidBody();
    return body && !body->isKinematic();
}

// The open cells of the route search by cost, cheapest first. The search only ever takes out
// costs at or above the last one taken, so entries are kept in buckets by the highest bit in
// which their cost differs from that last one (as an unsigned number, which orders costs of 0
// and up as floats do): taking out the cheapest spreads one bucket over the lower ones.
class CostQueue {
public:
    bool empty() const { return size_ == 0; }

    // The cost must be zero or more and not below the last one popped, or the entry lands in the
    // wrong bucket and comes out of order.
    void push(float cost, std::uint32_t cell) {
        const std::uint32_t key = bitsOf(cost);
        buckets_[bucketOf(key)].push_back({key, cell});
        ++size_;
    }

    // The cheapest entry (any of the cheapest when several cost the same), taken out.
    std::pair<float, std::uint32_t> pop() {
        // Bucket 0 holds the entries equal to last_. When it runs dry, the lowest filled bucket
        // holds the cheapest of the rest. The queue must not be empty, or this search runs past
        // the last bucket.
        if (buckets_[0].empty()) {
            std::size_t b = 1;
            while (buckets_[b].empty())
                ++b;
            std::vector<Entry>& from = buckets_[b];
            last_ = std::min_element(from.begin(), from.end(), [](const Entry& x, const Entry& y) {
                        return x.key < y.key;
                    })->key;
            // With the bucket's smallest key as last_, each entry moves to a lower bucket, so
            // nothing is added to the one being read. From last_ 0, keys 4, 5 and 7 share bucket
            // 3; once last_ is 4 they go to buckets 0, 1 and 2.
            for (const Entry& e : from)
                buckets_[bucketOf(e.key)].push_back(e);
            from.clear();
        }
        const Entry e = buckets_[0].back();
        buckets_[0].pop_back();
        --size_;
        float cost = 0;
        std::memcpy(&cost, &e.key, sizeof cost);
        return {cost, e.cell};
    }

private:
    struct Entry {
        std::uint32_t key;
        std::uint32_t cell;
    };
    static std::uint32_t bitsOf(float cost) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &cost, sizeof bits);
        return bits;
    }
    // Equal keys give 0 and a difference in the top bit gives 32, hence the 33 buckets.
    std::size_t bucketOf(std::uint32_t key) const {
        return key == last_ ? 0 : static_cast<std::size_t>(std::bit_width(key ^ last_));
    }

    std::array<std::vector<Entry>, 33> buckets_;
    std::uint32_t last_ = 0;
    std::size_t size_ = 0;
};

}  // namespace

// Boxes the eight transformed corners, so a turned collider gets a box larger than itself: a 2 by
// 2 square turned 45 degrees comes out about 2.83 wide.
std::optional<Box3> worldBounds(const Collider& collider) {
    const std::optional<LocalBox> local = shapeBox(collider.shape());
    if (!local) return std::nullopt;
    const Transform& t = collider.object().transform();
    Box3 out;
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the high or low side on x, y and z, which gives each
        // corner once.
        const Vec3 corner((i & 1) ? local->hi.x : local->lo.x, (i & 2) ? local->hi.y : local->lo.y,
                          (i & 4) ? local->hi.z : local->lo.z);
        const Vec3 w = t.transformPoint(collider.center() + corner);
        out.min = first ? w : glm::min(out.min, w);
        out.max = first ? w : glm::max(out.max, w);
        first = false;
    }
    return out;
}

std::optional<Box3> solidBounds(const SceneObject& object) {
    std::vector<Collider*> colliders;
    collectUnder(object, colliders);
    std::optional<Box3> out;
    for (const Collider* c : colliders) {
        // Triggers and inactive colliders stop nothing, so they do not widen the bounds. An object
        // with none but these gives no box.
        if (c->isTrigger() || !c->isActiveAndEnabled()) continue;
        const std::optional<Box3> b = worldBounds(*c);
        if (!b) continue;
        if (!out) {
            out = b;
        } else {
            out->min = glm::min(out->min, b->min);
            out->max = glm::max(out->max, b->max);
        }
    }
    return out;
}

std::optional<float> terrainHeight(const SceneObject& terrain, Vec2 xz) {
    const auto* collider = terrain.getComponent<TerrainCollider>();
    const auto& data = collider ? collider->heights() : nullptr;
    // Interpolation needs two samples each way.
    if (!data || data->width < 2 || data->depth < 2) return std::nullopt;
    const Transform& t = terrain.transform();
    // The height put in is zero because just the local x and z are used; this relies on the
    // terrain standing upright, as a tilt would mix height into them.
    const Vec3 local = t.inverseTransformPoint(Vec3(xz.x, 0.0f, xz.y));
    const float fx = (local.x - data->origin.x) / data->cellSize;
    const float fz = (local.z - data->origin.y) / data->cellSize;
    if (fx < 0 || fz < 0 || fx > static_cast<float>(data->width - 1) ||
        fz > static_cast<float>(data->depth - 1))
        return std::nullopt;
    // Exactly on the far edge there is no cell beyond. With 65 samples fx can be 64: x0 becomes 63
    // and ax 1, which reads the last sample and stays within the array.
    const int x0 = std::min(static_cast<int>(fx), data->width - 2);
    const int z0 = std::min(static_cast<int>(fz), data->depth - 2);
    const float ax = fx - static_cast<float>(x0), az = fz - static_cast<float>(z0);
    const auto at = [&](int x, int z) {
        return data->heights[static_cast<std::size_t>(z) * static_cast<std::size_t>(data->width) +
                             static_cast<std::size_t>(x)];
    };
    // Blends along x on both rows, then between the rows along z. Heights 0 and 2 on both rows
    // with ax 0.25 give 0.5.
    const float h = (at(x0, z0) * (1 - ax) + at(x0 + 1, z0) * ax) * (1 - az) +
                    (at(x0, z0 + 1) * (1 - ax) + at(x0 + 1, z0 + 1) * ax) * az;
    return t.transformPoint(Vec3(local.x, h, local.z)).y;
}

NavGrid NavGrid::build(const SceneObject& map, const NavSettings& settings,
                       const std::vector<const SceneObject*>& ignore) {
    return ground(map, settings, ignore).withObstacles(map, settings, ignore);
}

namespace {

// The solid colliders of the map that `wanted` picks, each with its world bounds.
template <class Wanted, class Visit>
void forEachSolid(const SceneObject& map, const std::vector<const SceneObject*>& ignore,
                  Wanted wanted, Visit visit) {
    std::vector<Collider*> colliders;
    collectUnder(map, colliders);
    for (const Collider* c : colliders) {
        // The cheap tests and the caller's choice come before worldBounds(), which may walk every
        // vertex of a mesh.
        if (c->isTrigger() || !c->isActiveAndEnabled() || underAny(c->object(), ignore)) continue;
        if (!wanted(*c)) continue;
        if (const std::optional<Box3> b = worldBounds(*c)) visit(*c, *b);
    }
}

}  // namespace

// Works in two passes over the cells: heights first, then slopes, since a slope needs the heights
// of neighbours on both sides.
NavGrid NavGrid::ground(const SceneObject& map, const NavSettings& settings,
                        const std::vector<const SceneObject*>& ignore) {
    std::vector<const SceneObject*> terrains;
    std::optional<Box3> extent;
    forEachSolid(map, ignore, isTerrain, [&](const Collider& c, const Box3& b) {
        terrains.push_back(&c.object());
        if (!extent) {
            extent = b;
        } else {
            extent->min = glm::min(extent->min, b.min);
            extent->max = glm::max(extent->max, b.max);
        }
    });
    NavGrid g;
    // Without terrain the grid keeps width 0, which empty() reports and withObstacles() hands back
    // unchanged.
    if (!extent) return g;
    g.cell_ = settings.cellSize;
    g.origin_ = Vec2(extent->min.x, extent->min.z);
    // Rounded up so that the last strip is covered: 100.4 units at cell size 1 make 101 cells.
    g.width_ = std::max(1, static_cast<int>(std::ceil((extent->max.x - extent->min.x) / g.cell_)));
    g.depth_ = std::max(1, static_cast<int>(std::ceil((extent->max.z - extent->min.z) / g.cell_)));
    const std::size_t n = static_cast<std::size_t>(g.width_) * static_cast<std::size_t>(g.depth_);
    g.blocked_.assign(n, 0);
    // Cells that no terrain covers keep the lowest terrain height; the second pass blocks them.
    g.ground_.assign(n, extent->min.y);
    std::vector<std::uint8_t> onTerrain(n, 0);
    for (int z = 0; z < g.depth_; ++z) {
        for (int x = 0; x < g.width_; ++x) {
            const Cell c{x, z};
            // Where terrains overlap, the highest surface is the ground.
            std::optional<float> best;
            for (const SceneObject* t : terrains)
                if (const auto h = terrainHeight(*t, g.centre(c)))
                    best = best ? std::max(*best, *h) : *h;
            if (best) {
                g.ground_[g.index(c)] = *best;
                onTerrain[g.index(c)] = 1;
            }
        }
    }
    // Top heights start at the ground and are raised by obstacles later.
    g.top_ = g.ground_;
    for (int z = 0; z < g.depth_; ++z) {
        for (int x = 0; x < g.width_; ++x) {
            const Cell c{x, z};
            if (!onTerrain[g.index(c)]) {
                g.blocked_[g.index(c)] = 1;
                continue;
            }
            float steepest = 0;
            for (const Cell d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
                const Cell m{x + d.x, z + d.z};
                // Neighbours off the terrain are left out, or the placeholder height there would
                // make the map's edge look like a cliff.
                if (!g.inside(m) || !onTerrain[g.index(m)]) continue;
                steepest =
                    std::max(steepest, std::abs(g.ground_[g.index(m)] - g.ground(c)) / g.cell_);
            }
            // At cell size 1 and the default limit of 0.6, a height difference of 0.7 to one side
            // neighbour blocks the cell.
            if (steepest > settings.maxSlope) g.blocked_[g.index(c)] = 1;
        }
    }
    return g;
}

NavGrid NavGrid::withObstacles(const SceneObject& map, const NavSettings& settings,
                               const std::vector<const SceneObject*>& ignore) const {
    // Stamps a copy, so the terrain grid can be used again when obstacles change.
    NavGrid g = *this;
    if (g.empty()) return g;
    const auto obstacle = [](const Collider& c) { return !isTerrain(c) && !movesFreely(c); };
    forEachSolid(map, ignore, obstacle, [&](const Collider&, const Box3& b) {
        const float r = settings.clearance;
        // The box is widened by the clearance to find the cells it may touch. Either corner can
        // fall off the grid, so the loops below clip the range.
        const Cell lo = g.cellAt(Vec2(b.min.x - r, b.min.z - r));
        const Cell hi = g.cellAt(Vec2(b.max.x + r, b.max.z + r));
        for (int z = std::max(0, lo.z); z <= std::min(g.depth_ - 1, hi.z); ++z) {
            for (int x = std::max(0, lo.x); x <= std::min(g.width_ - 1, hi.x); ++x) {
                const Cell c{x, z};
                const Vec2 p = g.centre(c);
                // Checked per cell because the ground varies under one box. With the defaults and
                // ground at 10, a box topping out at 10.5 is driven over and one starting at 14.5
                // is driven under.
                if (b.max.y < g.ground(c) + settings.stepHeight) continue;
                if (b.min.y > g.ground(c) + settings.headroom) continue;
                // Distance from the cell's middle to the box, zero on an axis where it lies
                // within. With clearance 2.1, gaps of 1.5 on both axes give 4.5 against 4.41 and
                // stay free, so the widened corners are round.
                const float dx = std::max({b.min.x - p.x, 0.0f, p.x - b.max.x});
                const float dz = std::max({b.min.z - p.y, 0.0f, p.y - b.max.z});
                if (dx * dx + dz * dz > r * r) continue;
                g.blocked_[g.index(c)] = 1;
                // Just cells whose middle is under the box itself get its height. The clearance
                // around it stops the tank but not a shot.
                if (dx == 0 && dz == 0) g.top_[g.index(c)] = std::max(g.top_[g.index(c)], b.max.y);
            }
        }
    });
    return g;
}

Cell NavGrid::cellAt(Vec2 xz) const {
    // Floor rather than a plain cast, which would pull a point just left of the origin into cell
    // 0. The result may lie outside the grid, so callers check it.
    return {static_cast<int>(std::floor((xz.x - origin_.x) / cell_)),
            static_cast<int>(std::floor((xz.y - origin_.y) / cell_))};
}

Vec2 NavGrid::centre(Cell c) const {
    return origin_ + Vec2(static_cast<float>(c.x) + 0.5f, static_cast<float>(c.z) + 0.5f) * cell_;
}

void NavGrid::block(Cell c) {
    // The top height stays as it was, so a line of fire over the cell is not affected.
    if (inside(c)) blocked_[index(c)] = 1;
}

std::optional<Cell> NavGrid::nearestFree(Cell c, int maxRings) const {
    if (inside(c) && !blocked(c)) return c;
    std::optional<Cell> best;
    float bestDistance = std::numeric_limits<float>::max();
    // Goes outwards in square rings and stops after the first ring with a free cell; distance
    // decides just within that ring.
    for (int ring = 1; ring <= maxRings && !best; ++ring) {
        for (int dz = -ring; dz <= ring; ++dz) {
            for (int dx = -ring; dx <= ring; ++dx) {
                if (std::max(std::abs(dx), std::abs(dz)) != ring) continue;
                const Cell m{c.x + dx, c.z + dz};
                // Cells off the grid count as blocked, so `c` itself may lie outside.
                if (blocked(m)) continue;
                const float d = static_cast<float>(dx * dx + dz * dz);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = m;
                }
            }
        }
    }
    return best;
}

// Dijkstra's search. A given `extra` needs one entry per grid cell, none negative, because the
// queue relies on costs that do not fall.
std::vector<float> NavGrid::costsFrom(Cell from, const std::vector<float>& extra) const {
    std::vector<float> cost(blocked_.size(), -1.0f);
    if (blocked(from)) return cost;
    // The free cells with a blocked rim around the grid, so a neighbour is an offset away and
    // the edge needs no test of its own: a plan walks every cell of the map, and this is most
    // of its time.
    const std::size_t w = static_cast<std::size_t>(width_) + 2;
    std::vector<std::uint8_t> passable(w * (static_cast<std::size_t>(depth_) + 2), 0);
    for (int z = 0; z < depth_; ++z)
        for (int x = 0; x < width_; ++x)
            passable[(static_cast<std::size_t>(z) + 1) * w + static_cast<std::size_t>(x) + 1] =
                blocked_[index({x, z})] == 0;
    // Maps a grid index to the rimmed array: in a grid 10 wide, index 23 is row 2, column 3, and
    // becomes 3 * 12 + 4 = 40.
    const auto padded = [&](std::size_t i) {
        return (i / static_cast<std::size_t>(width_) + 1) * w +
               i % static_cast<std::size_t>(width_) + 1;
    };
    const float diagonal = cell_ * std::sqrt(2.0f);
    // The eight neighbours, each as an offset in the rimmed grid and in the grid, with, for a
    // diagonal, the two cells it passes between.
    struct Neighbour {
        std::ptrdiff_t rimmed = 0, grid = 0, sideA = 0, sideB = 0;
        bool diagonal = false;
        float step = 0;
    };
    std::array<Neighbour, 8> neighbours;
    std::size_t k = 0;
    const auto rimmed = [&](int dx, int dz) {
        return static_cast<std::ptrdiff_t>(dz) * static_cast<std::ptrdiff_t>(w) + dx;
    };
    for (int dz = -1; dz <= 1; ++dz) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dz == 0) continue;
            const bool diagonalStep = dx != 0 && dz != 0;
            // The same move needs two offsets because a row is width_ + 2 long in the rimmed array
            // and width_ long in the cost array.
            neighbours[k++] = {rimmed(dx, dz), static_cast<std::ptrdiff_t>(dz) * width_ + dx,
                               rimmed(dx, 0),  rimmed(0, dz),
                               diagonalStep,   diagonalStep ? diagonal : cell_};
        }
    }

    CostQueue open;
    cost[index(from)] = 0;
    open.push(0.0f, static_cast<std::uint32_t>(index(from)));
    while (!open.empty()) {
        const auto [d, i] = open.pop();
        // A cell is pushed again when a cheaper way turns up, and its older, dearer entry stays in
        // the queue. This drops that entry when it surfaces.
        if (d > cost[i]) continue;
        const std::uint8_t* at = passable.data() + padded(i);
        for (const Neighbour& n : neighbours) {
            if (!at[n.rimmed]) continue;
            // No cutting a corner past an obstacle.
            if (n.diagonal && (!at[n.sideA] || !at[n.sideB])) continue;
            const std::size_t j = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + n.grid);
            // Entering a cell diagonally at size 1 with an extra of 0.5 costs about 1.91.
            const float next = d + n.step + (extra.empty() ? 0.0f : extra[j]);
            // Negative means not reached yet, so it must be tested apart from the comparison.
            if (cost[j] < 0 || next < cost[j]) {
                cost[j] = next;
                open.push(next, static_cast<std::uint32_t>(j));
            }
        }
    }
    return cost;
}

// The costs must come from costsFrom() on a grid of the same size, since they are indexed by this
// one.
std::vector<Vec2> NavGrid::route(const std::vector<float>& costs, Cell to) const {
    if (!inside(to) || costs[index(to)] < 0) return {};
    std::vector<Vec2> backwards{centre(to)};
    Cell c = to;
    // The start is the cell with cost 0. Each step moves to the cheapest neighbour, strictly below
    // the current cost, so the walk cannot circle.
    while (costs[index(c)] > 0) {
        Cell best = c;
        float bestCost = costs[index(c)];
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                const Cell m{c.x + dx, c.z + dz};
                if (!inside(m) || costs[index(m)] < 0) continue;
                if (costs[index(m)] < bestCost) {
                    bestCost = costs[index(m)];
                    best = m;
                }
            }
        }
        // With no cheaper neighbour the walk ends here instead of looping forever.
        if (best == c) break;
        c = best;
        backwards.push_back(centre(c));
    }
    return {backwards.rbegin(), backwards.rend()};
}

// Samples the line about every half cell: 10 units at cell size 1 give 20 steps. The end points
// are not tested, so a line shorter than one cell has no samples and counts as clear.
bool NavGrid::clearLine(const Vec3& from, const Vec3& to, float spare, float margin) const {
    const Vec2 a(from.x, from.z), b(to.x, to.z);
    const float length = glm::length(b - a);
    const int steps = std::max(1, static_cast<int>(length / (cell_ * 0.5f)));
    for (int i = 1; i < steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const Vec2 p = a + (b - a) * t;
        // The samples only get closer to the target from here, so the rest are within `spare` too.
        if (glm::length(b - p) <= spare) break;
        const Cell c = cellAt(p);
        // Nothing is known about heights off the grid, so a line that leaves it is not clear.
        if (!inside(c)) return false;
        const float y = from.y + (to.y - from.y) * t;
        if (y < top(c) + margin || y < ground(c) + margin) return false;
    }
    return true;
}

}  // namespace tb::autopilot
