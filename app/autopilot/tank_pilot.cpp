/*
 * Runs the tank as a state machine, one mode per step(). Plan rebuilds the grid, scores cells and
 * hands a route to follower_; Travel drives it; Aim lays the gun and fires; Backing reverses for a
 * moment and then plans again; ToGate takes over once the map is cleared. Failures feed the next
 * plan: a spot given up in Aim goes into failed_, and the cell ahead of a stuck tank into
 * extraBlocks_, so that both are avoided.
 */
#include "app/autopilot/tank_pilot.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/autopilot/game_view.hpp"
#include "app/autopilot/scene_lookup.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/line_renderer.hpp"
#include "game/enemies/TowerScript.hpp"
#include "game/enemies/towerData.hpp"
#include "game/flow/MapLastGate.hpp"
#include "game/flow/MapScript.hpp"
#include "game/vehicles/TankScript.hpp"
#include "game/weapons/FireButtonScript.hpp"

namespace tb::autopilot {
namespace {

// Stand this much further off than a tower's attack distance, and no more than kBand beyond.
constexpr float kSafety = 3.0f;
constexpr float kIdealBeyond = 5.0f;
constexpr float kBand = 25.0f;
// Cells within another tower's reach cost this much more to stand on or drive through.
constexpr float kDangerStep = 6.0f;
constexpr float kDangerSpot = 60.0f;
constexpr float kFailedSpotRadius = 4.0f;
constexpr double kAimPatience = 30.0;
constexpr double kOutOfReachPatience = 1.5;
constexpr double kBackingTime = 1.2;
constexpr std::size_t kMaxExtraBlocks = 40;
// A shot that has not hurt its tower this long after it left has missed; after this many misses
// the spot is given up (the shell meets something the preview's thin ray passes).
constexpr double kShotFlight = 2.5;
constexpr int kMissesAllowed = 2;
// What a line of fire must clear: the shell and its fuse reach this far round it.
constexpr float kShellReach = 0.8f;

float attackReach(const game::TowerScript& tower) {
    const game::towerData* data = tower.data.get();
    return data ? static_cast<float>(data->attackDistance) : 30.0f;
}

const SceneObject& towerSlot(const game::TowerScript& tower) {
    const SceneObject* slot = tower.object().parent();
    return slot ? *slot : tower.object();
}

// When solidBounds finds nothing, a box 2 wide, 3 high and 2 deep standing on the tower's position
// takes its place, so callers can count on a box.
Box3 towerBox(const game::TowerScript& tower) {
    if (const std::optional<Box3> b = solidBounds(towerSlot(tower))) return *b;
    const Vec3 p = tower.object().transform().position();
    return {p - Vec3(1.0f, 0.0f, 1.0f), p + Vec3(1.0f, 3.0f, 1.0f)};
}

TankPose poseOf(const game::TankScript& tank) {
    const Transform& t = tank.object().transform();
    return {flat(t.position()), headingOf(t.forward())};
}

Vec3 muzzleOf(const game::TankScript& tank) {
    if (const SceneObject* m = tank.namlununUcu.get()) return m->transform().position();
    return tank.object().transform().position() + Vec3(0.0f, 2.0f, 0.0f);
}

// The arc's end is the preview line's last point, else the marker's position, else the muzzle
// itself, which leaves an arc of no length.
GunView gunView(const game::TankScript& tank, const Box3& target) {
    GunView g;
    g.target = target;
    if (const SceneObject* m = tank.namlununUcu.get()) {
        g.muzzle = m->transform().position();
        g.muzzleForward = m->transform().forward();
    }
    if (const SceneObject* c = tank.Cannon.get())
        g.cannonPitch = c->transform().localEulerAngles().x;
    const LineRenderer* line = tank.previewLine.get();
    if (line && !line->positions.empty()) {
        g.arcEnd = line->positions.back();
    } else if (const SceneObject* marker = tank.hedefGosterge.get()) {
        g.arcEnd = marker->transform().position();
    } else {
        g.arcEnd = g.muzzle;
    }
    return g;
}

Vec3 gatePoint(const game::MapLastGate& gate) {
    if (const auto* trigger = gate.object().getComponent<BoxCollider>())
        if (const std::optional<Box3> b = worldBounds(*trigger)) return b->centre();
    return gate.object().transform().position();
}

}  // namespace

// Emptying ground_ is what makes rebuildGrid read the new terrain, and extraBlocks_ must go with
// it because its cells are positions in the old grid. A new map counts as progress, so that clock
// restarts.
void TankPilot::newMap(game::MapScript& map, double now) {
    map_ = Ref<game::MapScript>(&map);
    ground_ = {};
    grid_ = {};
    extraBlocks_.clear();
    failed_.clear();
    follower_.clear();
    target_ = {};
    mode_ = Mode::Plan;
    lastProgress_ = now;
}

void TankPilot::holdKeys(Hands& hands, const DriveKeys& keys) const {
    if (keys.forward) hands.holdKey(Key::W);
    if (keys.left) hands.holdKey(Key::A);
    if (keys.back) hands.holdKey(Key::S);
    if (keys.right) hands.holdKey(Key::D);
}

// The terrain is kept once read, while obstacles are read anew on each call. That replaces grid_,
// so the cells in extraBlocks_ have to be blocked again. Past 40 of them the list is emptied and
// starts over.
void TankPilot::rebuildGrid() {
    if (ground_.empty()) ground_ = NavGrid::ground(map_->object(), NavSettings{});
    grid_ = ground_.withObstacles(map_->object(), NavSettings{});
    if (extraBlocks_.size() > kMaxExtraBlocks) extraBlocks_.clear();
    for (const Cell& c : extraBlocks_)
        grid_.block(c);
}

// A failure counts for the tower it was recorded with, so the same ground stays open for fighting
// another tower.
bool TankPilot::spotFailed(const game::TowerScript& tower, Vec2 where) const {
    return std::any_of(failed_.begin(), failed_.end(), [&](const FailedSpot& f) {
        return f.tower.get() == &tower && glm::length(f.where - where) < kFailedSpotRadius;
    });
}

void TankPilot::step(const GameView& view, Hands& hands, double now) {
    game::TankScript* tank = view.drivenTank();
    game::MapScript* map = view.map();
    if (!tank || !map) return;
    if (map_.get() != map) newMap(*map, now);
    const TankPose pose = poseOf(*tank);

    // Backing comes before the other modes and holds S until its time is up; then the mode falls
    // to Plan and the same step carries on with it.
    if (mode_ == Mode::Backing) {
        if (now < backUntil_) {
            holdKeys(hands, DriveKeys{false, false, true, false});
            return;
        }
        mode_ = Mode::Plan;
    }
    if (view.mapCleared()) {
        if (mode_ != Mode::ToGate) planToGate(view, pose, now);
        travel(view, hands, pose, now);
        return;
    }
    if (mode_ == Mode::ToGate) mode_ = Mode::Plan;

    game::TowerScript* target = target_.get();
    if (target && (target->deathBool || !target->object().activeInHierarchy())) {
        trace_.note("moment: tower destroyed");
        lastProgress_ = now;
        target = nullptr;
    }
    // A hit moves the baseline down, so each loss of health counts once, and it restarts the
    // patience aim() has with this spot.
    if (target && target->health < targetHealth_) {
        targetHealth_ = target->health;
        lastProgress_ = now;
        aimProgressAt_ = now;
    }
    if (!target && mode_ != Mode::Plan) mode_ = Mode::Plan;

    switch (mode_) {
        case Mode::Plan:
            plan(view, pose, now);
            break;
        case Mode::Travel:
            travel(view, hands, pose, now);
            break;
        case Mode::Aim:
            aim(view, hands, pose, now);
            break;
        case Mode::Backing:
        case Mode::ToGate:
            break;
    }
}

// The best spot found so far, with the tower it is chosen for.
struct TankPilot::SpotChoice {
    std::optional<Cell> cell;
    game::TowerScript* tower = nullptr;
    float score = std::numeric_limits<float>::max();

    void offer(Cell c, game::TowerScript& t, float s) {
        if (s >= score) return;
        score = s;
        cell = c;
        tower = &t;
    }
};

// A safe spot is tried first, then a fighting one; with neither, the tank backs off to try again
// from elsewhere. boxes runs parallel to towers, and reachedBy and costs are indexed by grid cell.
void TankPilot::plan(const GameView& view, const TankPose& pose, double now) {
    const std::vector<game::TowerScript*> towers = view.liveTowers();
    game::TankScript* tank = view.drivenTank();
    if (towers.empty() || !tank) return;
    rebuildGrid();
    if (grid_.empty()) return;  // a map with no ground to drive on: nothing to plan on
    // The tank may stand in a cell marked blocked, so the route starts from the nearest free one.
    const std::optional<Cell> start = grid_.nearestFree(grid_.cellAt(pose.position));
    if (!start) {
        backOff(pose, now);
        return;
    }
    // Height of the muzzle over the ground, added later to the ground height of each candidate
    // cell: a muzzle at 5.2 over ground at 3.0 gives 2.2, so a cell at height 7.0 is judged as
    // firing from 9.2.
    const float muzzleLift = muzzleOf(*tank).y - grid_.ground(*start);

    std::vector<Box3> boxes;
    for (const game::TowerScript* t : towers)
        boxes.push_back(towerBox(*t));
    const std::vector<int> reachedBy = towersReaching(boxes, towers);
    // Cells in a tower's reach are costly to cross.
    std::vector<float> extra(reachedBy.size(), 0.0f);
    for (std::size_t i = 0; i < reachedBy.size(); ++i)
        extra[i] = kDangerStep * static_cast<float>(reachedBy[i]);
    const std::vector<float> costs = grid_.costsFrom(*start, extra);

    SpotChoice best = safeSpot(towers, boxes, reachedBy, costs, muzzleLift);
    if (!best.cell) best = fightingSpot(towers, boxes, pose, costs);
    if (!best.cell) {
        // With the failures forgotten, spots given up earlier may be tried again once the tank has
        // moved back.
        failed_.clear();
        backOff(pose, now);
        return;
    }
    setOff(best, costs, pose, now);
}

// Counts cell centres within attack distance plus 2 of each tower's middle. The square round that
// circle is clamped to the grid, as a tower near the edge reaches past it. The result is laid out
// row by row, z * width + x, like the costs.
std::vector<int> TankPilot::towersReaching(const std::vector<Box3>& boxes,
                                           const std::vector<game::TowerScript*>& towers) const {
    std::vector<int> reachedBy(
        static_cast<std::size_t>(grid_.width()) * static_cast<std::size_t>(grid_.depth()), 0);
    for (std::size_t k = 0; k < towers.size(); ++k) {
        const Vec2 c = flat(boxes[k].centre());
        const float r = attackReach(*towers[k]) + 2.0f;
        const Cell lo = grid_.cellAt(c - Vec2(r)), hi = grid_.cellAt(c + Vec2(r));
        for (int z = std::max(0, lo.z); z <= std::min(grid_.depth() - 1, hi.z); ++z)
            for (int x = std::max(0, lo.x); x <= std::min(grid_.width() - 1, hi.x); ++x)
                if (glm::length(grid_.centre({x, z}) - c) < r)
                    ++reachedBy[static_cast<std::size_t>(z * grid_.width() + x)];
    }
    return reachedBy;
}

// Tries the cells round each tower but keeps one best over all of them, so the choice of tower
// falls out of the choice of spot. Cells that are blocked, have a negative cost or failed against
// this tower are passed over.
TankPilot::SpotChoice TankPilot::safeSpot(const std::vector<game::TowerScript*>& towers,
                                          const std::vector<Box3>& boxes,
                                          const std::vector<int>& reachedBy,
                                          const std::vector<float>& costs, float muzzleLift) const {
    // Out of the tower's reach, in the band beyond it, with a clear line of fire; near, and
    // little in the reach of others.
    SpotChoice best;
    for (std::size_t k = 0; k < towers.size(); ++k) {
        game::TowerScript& tower = *towers[k];
        const Box3& box = boxes[k];
        const Vec2 c = flat(box.centre());
        const float half = std::max(box.max.x - box.min.x, box.max.z - box.min.z) * 0.5f;
        // With an attack distance of 30 and a tower 3 wide, near is 34.5, ideal 39.5 and far 59.5.
        const float near = attackReach(tower) + kSafety + half;
        const float ideal = near + kIdealBeyond;
        const float far = near + kBand;
        const Cell lo = grid_.cellAt(c - Vec2(far)), hi = grid_.cellAt(c + Vec2(far));
        for (int z = std::max(0, lo.z); z <= std::min(grid_.depth() - 1, hi.z); ++z) {
            for (int x = std::max(0, lo.x); x <= std::min(grid_.width() - 1, hi.x); ++x) {
                const Cell cell{x, z};
                const std::size_t i = static_cast<std::size_t>(z * grid_.width() + x);
                if (grid_.blocked(cell) || costs[i] < 0) continue;
                const Vec2 p = grid_.centre(cell);
                const float r = glm::length(p - c);
                if (r < near || r > far || spotFailed(tower, p)) continue;
                // The tower itself is not in reachedBy here, because near lies beyond the margin
                // of 2 used in towersReaching; the danger comes from others. With ideal 39.5, a
                // cell of cost 40 at distance 45 within one other tower's reach scores 40 + 11 +
                // 60 = 111.
                const float score = costs[i] + 2.0f * std::abs(r - ideal) +
                                    kDangerSpot * static_cast<float>(reachedBy[i]);
                // The line of fire is the dear part: only for a cell that would win.
                if (score >= best.score) continue;
                const Vec3 from(p.x, grid_.ground(cell) + muzzleLift, p.y);
                if (!grid_.clearLine(from, box.centre(), half + 1.0f, kShellReach)) continue;
                best.offer(cell, tower, score);
            }
        }
    }
    return best;
}

// Needs at least one tower, which plan() makes sure of. The line of fire is not tested. A unit of
// distance from the tower weighs as much as 4 of route cost: distance 10 at cost 30 scores 70 and
// beats distance 20 at cost 5, which scores 85.
TankPilot::SpotChoice TankPilot::fightingSpot(const std::vector<game::TowerScript*>& towers,
                                              const std::vector<Box3>& boxes, const TankPose& pose,
                                              const std::vector<float>& costs) const {
    // Nowhere safe with a clear line: go up to the nearest tower and fight it out.
    game::TowerScript* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (std::size_t k = 0; k < towers.size(); ++k) {
        const float d = glm::length(flat(boxes[k].centre()) - pose.position);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = towers[k];
        }
    }
    SpotChoice best;
    const Vec2 c = flat(towerBox(*nearest).centre());
    for (int z = 0; z < grid_.depth(); ++z) {
        for (int x = 0; x < grid_.width(); ++x) {
            const Cell cell{x, z};
            const std::size_t i = static_cast<std::size_t>(z * grid_.width() + x);
            if (grid_.blocked(cell) || costs[i] < 0) continue;
            const float d = glm::length(grid_.centre(cell) - c);
            if (d < 8.0f || spotFailed(*nearest, grid_.centre(cell))) continue;
            best.offer(cell, *nearest, d * 4.0f + costs[i]);
        }
    }
    return best;
}

void TankPilot::setOff(const SpotChoice& spot, const std::vector<float>& costs,
                       const TankPose& pose, double now) {
    game::TowerScript& tower = *spot.tower;
    // For a tower already being fought the lowest health seen stays the baseline; a new one starts
    // from its present health.
    if (target_.get() != &tower) targetHealth_ = tower.health;
    target_ = Ref<game::TowerScript>(&tower);
    std::vector<Vec2> route = grid_.route(costs, *spot.cell);
    if (trace_.on()) {
        const Vec2 at = grid_.centre(*spot.cell);
        const Vec3 t = tower.object().transform().position();
        char line[200];
        std::snprintf(line, sizeof line,
                      "plan: tower %s at (%.1f, %.1f) health %d, from (%.1f, %.1f) to spot (%.1f, "
                      "%.1f), %zu route points",
                      tower.object().parent()->name().c_str(), t.x, t.z, tower.health,
                      pose.position.x, pose.position.y, at.x, at.y, route.size());
        trace_.note(line);
    }
    follower_.follow(std::move(route), now);
    mode_ = Mode::Travel;
    nextCheck_ = now;
}

// Whether the tank can stop where it is: the same band and line of fire as in safeSpot, but from
// the muzzle's present height and without weighing other towers' reach. It reads the grid of the
// last plan.
bool TankPilot::goodSpot(const game::TowerScript& tower, const TankPose& pose,
                         float muzzleHeight) const {
    if (grid_.empty() || spotFailed(tower, pose.position)) return false;
    const Box3 box = towerBox(tower);
    const float half = std::max(box.max.x - box.min.x, box.max.z - box.min.z) * 0.5f;
    const float near = attackReach(tower) + kSafety + half;
    const float r = glm::length(flat(box.centre()) - pose.position);
    if (r < near || r > near + kBand) return false;
    const Vec3 from(pose.position.x, muzzleHeight, pose.position.y);
    return grid_.clearLine(from, box.centre(), half + 1.0f, kShellReach);
}

// The gate's point is added after the last free cell, so the tank drives on into the gate even
// where the cells round it are blocked. It also means the route is never empty, which
// destination() relies on.
void TankPilot::planToGate(const GameView& view, const TankPose& pose, double now) {
    const game::MapLastGate* gate = view.gate();
    if (!gate) return;
    rebuildGrid();
    const Vec3 goal = gatePoint(*gate);
    std::vector<Vec2> route;
    const std::optional<Cell> start = grid_.nearestFree(grid_.cellAt(pose.position));
    const std::optional<Cell> end = grid_.nearestFree(grid_.cellAt(flat(goal)));
    if (start && end) route = grid_.route(grid_.costsFrom(*start, {}), *end);
    route.push_back(flat(goal));
    follower_.follow(std::move(route), now);
    mode_ = Mode::ToGate;
}

void TankPilot::travel(const GameView& view, Hands& hands, const TankPose& pose, double now) {
    DriveKeys keys = follower_.step(pose, now);
    if (follower_.stuck()) {
        backOff(pose, now);
        return;
    }
    if (mode_ == Mode::ToGate) {
        // Through the gate: keep on towards its middle until the level ends.
        if (follower_.arrived()) keys = keysTowards(pose, follower_.destination());
        holdKeys(hands, keys);
        return;
    }
    const game::TowerScript* target = target_.get();
    game::TankScript* tank = view.drivenTank();
    if (target && tank && now >= nextCheck_) {
        nextCheck_ = now + 0.5;
        // Dropping the route makes the follower inactive, so the test below goes over to Aim in
        // this same frame instead of driving on to the planned cell.
        if (goodSpot(*target, pose, muzzleOf(*tank).y)) follower_.clear();
    }
    if (follower_.arrived() || !follower_.active()) {
        trace_.note("travel: at the spot, aiming");
        mode_ = Mode::Aim;
        aimProgressAt_ = now;
        // A value of -1 means no clock is running, here and in shotAt_. The misses too are counted
        // afresh for each spot.
        outOfReachSince_ = -1;
        cannonSettle_ = 0;
        shotAt_ = -1;
        misses_ = 0;
        return;
    }
    holdKeys(hands, keys);
}

// Lays turret and cannon together, judges the last shot, fires when layGun's order allows, then
// checks the patience limits. A target outside the turret's reach turns the hull instead and ends
// the frame there.
void TankPilot::aim(const GameView& view, Hands& hands, const TankPose& pose, double now) {
    game::TankScript* tank = view.drivenTank();
    game::TowerScript* target = target_.get();
    game::FireButtonScript* weapons = view.weapons();
    if (!tank || !target || !weapons) return;
    const GunOrder order = layGun(gunView(*tank, towerBox(*target)));
    if (std::abs(order.yawError) > kTurretReach) {
        holdKeys(hands, keysToFace(pose, pose.heading + order.yawError, 2.0f));
        return;
    }
    if (order.turret != 0) {
        const Ref<UiButton>& b = order.turret > 0 ? weapons->RightButton : weapons->LeftButton;
        if (b) hands.hold(Finger::Turret, *b);
    }
    // The cannon's button is held on every other frame at most: a frame that holds it sets the
    // count to 1, and the next one just counts down to 0.
    if (cannonSettle_ > 0) {
        --cannonSettle_;
    } else if (order.cannon != 0) {
        const Ref<UiButton>& b = order.cannon > 0 ? weapons->UpButton : weapons->DownButton;
        if (b) hands.hold(Finger::Cannon, *b);
        cannonSettle_ = 1;
    }
    // A shot is judged by the tower's health once its flight time is over. Misses add up over the
    // stay at a spot, so a hit between two misses does not save it.
    if (shotAt_ >= 0 && now - shotAt_ > kShotFlight) {
        if (target->health >= healthAtShot_) ++misses_;
        shotAt_ = -1;
        if (misses_ >= kMissesAllowed) {
            giveUpSpot(pose);
            return;
        }
    }
    const SceneObject* flash = tank->FireFx.get();
    // A pending shot holds back the next, so a loss of health is matched to one shot. The tap
    // stands last in the chain because it acts on the button: it must not happen unless all the
    // other conditions hold.
    if (order.fire && shotAt_ < 0 && weapons->ReadyTankFire && !shown(flash) &&
        weapons->FireButton && hands.tap(*weapons->FireButton, view.ui())) {
        trace_.note("moment: fire");
        shotAt_ = now;
        healthAtShot_ = target->health;
    }

    if (order.outOfReach) {
        if (outOfReachSince_ < 0) outOfReachSince_ = now;
        if (now - outOfReachSince_ > kOutOfReachPatience) giveUpSpot(pose);
    } else {
        outOfReachSince_ = -1;
    }
    if (now - aimProgressAt_ > kAimPatience) giveUpSpot(pose);
}

// Records where the tank stands, which may be some way from the planned cell, and so bars the
// ground within 4 of it for this tower.
void TankPilot::giveUpSpot(const TankPose& pose) {
    trace_.note("aim: giving up this spot");
    if (target_) failed_.push_back({target_, pose.position});
    mode_ = Mode::Plan;
}

void TankPilot::backOff(const TankPose& pose, double now) {
    // Whatever the tank ran into stands just ahead of it.
    if (!grid_.empty()) {
        // This is headingOf in reverse: heading 90 gives (1, 0), so the cell to block lies 2.5
        // along +x from the tank. rebuildGrid applies it at the next plan.
        const float h = pose.heading / 57.29577951f;
        const Vec2 ahead = pose.position + Vec2(std::sin(h), std::cos(h)) * 2.5f;
        extraBlocks_.push_back(grid_.cellAt(ahead));
    }
    trace_.note("stuck: backing off");
    mode_ = Mode::Backing;
    backUntil_ = now + kBackingTime;
    follower_.clear();
}

}  // namespace tb::autopilot
