#pragma once
// The autopilot at the tank's controls on a map: it picks a tower, finds a spot out of that
// tower's reach with a clear line of fire, drives there along a route round the obstacles, lays
// the gun with the preview and fires until the tower falls; then the next, and with the map
// cleared it drives into the last gate. When the tank makes no headway it backs off and plans
// again; a spot from which the arc cannot reach its tower is given up for another.
#include <optional>
#include <vector>

#include "app/autopilot/gunnery.hpp"
#include "app/autopilot/hands.hpp"
#include "app/autopilot/nav_grid.hpp"
#include "app/autopilot/steering.hpp"
#include "app/autopilot/trace.hpp"
#include "engine/core/ref.hpp"

namespace game {
class MapScript;
class TankScript;
class TowerScript;
}  // namespace game

namespace tb::autopilot {

class GameView;

class TankPilot {
public:
    explicit TankPilot(const Trace& trace) : trace_(trace) {}
    void step(const GameView& view, Hands& hands, double now);
    // Progress worth waiting for: a tower hit or destroyed, a map finished.
    double lastProgress() const { return lastProgress_; }

private:
    enum class Mode { Plan, Travel, Aim, Backing, ToGate };
    struct FailedSpot {
        Ref<game::TowerScript> tower;
        Vec2 where;
    };

    struct SpotChoice;

    void newMap(game::MapScript& map, double now);
    // Picks a tower and a spot to fight it from, and sets off there.
    void plan(const GameView& view, const TankPose& pose, double now);
    // Per grid cell, how many towers can reach it: such cells are costly to cross and stand on.
    std::vector<int> towersReaching(const std::vector<Box3>& boxes,
                                    const std::vector<game::TowerScript*>& towers) const;
    SpotChoice safeSpot(const std::vector<game::TowerScript*>& towers,
                        const std::vector<Box3>& boxes, const std::vector<int>& reachedBy,
                        const std::vector<float>& costs, float muzzleLift) const;
    SpotChoice fightingSpot(const std::vector<game::TowerScript*>& towers,
                            const std::vector<Box3>& boxes, const TankPose& pose,
                            const std::vector<float>& costs) const;
    void setOff(const SpotChoice& spot, const std::vector<float>& costs, const TankPose& pose,
                double now);
    void planToGate(const GameView& view, const TankPose& pose, double now);
    void travel(const GameView& view, Hands& hands, const TankPose& pose, double now);
    void aim(const GameView& view, Hands& hands, const TankPose& pose, double now);
    void backOff(const TankPose& pose, double now);
    void giveUpSpot(const TankPose& pose);
    bool spotFailed(const game::TowerScript& tower, Vec2 where) const;
    bool goodSpot(const game::TowerScript& tower, const TankPose& pose, float muzzleHeight) const;
    void rebuildGrid();
    void holdKeys(Hands& hands, const DriveKeys& keys) const;

    const Trace& trace_;
    Ref<game::MapScript> map_;
    // The map's terrain alone, kept for the map; grid_ is it with the obstacles of now.
    NavGrid ground_;
    NavGrid grid_;
    std::vector<Cell> extraBlocks_;
    std::vector<FailedSpot> failed_;
    RouteFollower follower_;
    Mode mode_ = Mode::Plan;
    Ref<game::TowerScript> target_;
    int targetHealth_ = 0;
    double aimProgressAt_ = 0;
    double outOfReachSince_ = -1;
    double backUntil_ = 0;
    double nextCheck_ = 0;
    double lastProgress_ = 0;
    int cannonSettle_ = 0;
    // The last shot, until it is seen to hit or miss, and the misses from this spot.
    double shotAt_ = -1;
    int healthAtShot_ = 0;
    int misses_ = 0;
};

}  // namespace tb::autopilot
