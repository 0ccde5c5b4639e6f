#pragma once
// Driving a tank with the keys W, A, S and D: headings and bearings on the ground plane, the key
// chord that brings a tank round to a point, and a follower that drives a tank along a route and
// notices when it makes no headway.
#include <vector>

#include "engine/core/math.hpp"

namespace tb::autopilot {

// Degrees on the ground plane: 0 looks along +z, 90 along +x (a positive turn is to the right).
float headingOf(const Vec3& forward);
float bearing(Vec2 from, Vec2 to);
// b - a, wrapped into (-180, 180].
float angleBetween(float a, float b);

inline Vec2 flat(const Vec3& v) {
    return {v.x, v.z};
}

struct DriveKeys {
    bool forward = false;  // W
    bool left = false;     // A
    bool back = false;     // S
    bool right = false;    // D
    friend bool operator==(const DriveKeys&, const DriveKeys&) = default;
};

struct TankPose {
    Vec2 position{0.0f};
    float heading = 0;
};

// Keys that turn the tank towards `target` and drive on: a pivot while the target lies well to
// one side, a curve while it lies a little off, straight ahead once it is in front.
DriveKeys keysTowards(const TankPose& pose, Vec2 target);
// Keys that only turn the tank on the spot until it faces `heading` within `tolerance`.
DriveKeys keysToFace(const TankPose& pose, float heading, float tolerance);

class RouteFollower {
public:
    void follow(std::vector<Vec2> route, double now);
    void clear() { route_.clear(); }
    bool active() const { return !route_.empty(); }
    Vec2 destination() const { return route_.back(); }

    // The keys for this frame. Once within `arrival` of the end, no keys and arrived().
    DriveKeys step(const TankPose& pose, double now);
    bool arrived() const { return arrived_; }
    // No headway for a few seconds while driving.
    bool stuck() const { return stuck_; }

    static constexpr float kArrival = 1.6f;
    static constexpr float kLookAhead = 4.5f;
    static constexpr double kStuckAfter = 3.5;
    static constexpr float kHeadway = 1.0f;

private:
    std::vector<Vec2> route_;
    std::size_t next_ = 0;
    bool arrived_ = false;
    bool stuck_ = false;
    Vec2 checkPosition_{0.0f};
    double checkTime_ = 0;
};

}  // namespace tb::autopilot
