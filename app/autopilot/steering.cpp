/*
 * Turns a tank's pose and a goal on the ground into the W, A and D keys to hold for one frame.
 * keysTowards and keysToFace both work from the signed error angleBetween gives, positive for a
 * right turn. RouteFollower keeps a route between frames: follow() sets it, then each step() picks
 * the route point to steer for and watches for headway.
 */
#include "app/autopilot/steering.hpp"

#include <cmath>

namespace tb::autopilot {
namespace {
constexpr float kDegrees = 57.29577951f;
// Beyond this the tank turns on the spot; within the smaller one it drives straight.
constexpr float kPivotAngle = 40.0f;
constexpr float kStraightAngle = 6.0f;
}  // namespace

float headingOf(const Vec3& forward) {
    return std::atan2(forward.x, forward.z) * kDegrees;
}

float bearing(Vec2 from, Vec2 to) {
    const Vec2 d = to - from;
    return std::atan2(d.x, d.y) * kDegrees;
}

// fmod keeps the sign of b - a, so d starts within (-360, 360) and one correction is enough: from
// 350 to 10 it is -340, which becomes 20, a short right turn.
float angleBetween(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d <= -180.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

DriveKeys keysTowards(const TankPose& pose, Vec2 target) {
    const float error = angleBetween(pose.heading, bearing(pose.position, target));
    DriveKeys k;
    if (std::abs(error) > kPivotAngle) {
        (error > 0 ? k.right : k.left) = true;
        return k;
    }
    k.forward = true;
    if (error > kStraightAngle) k.right = true;
    if (error < -kStraightAngle) k.left = true;
    return k;
}

DriveKeys keysToFace(const TankPose& pose, float heading, float tolerance) {
    const float error = angleBetween(pose.heading, heading);
    DriveKeys k;
    if (error > tolerance) k.right = true;
    if (error < -tolerance) k.left = true;
    return k;
}

void RouteFollower::follow(std::vector<Vec2> route, double now) {
    route_ = std::move(route);
    next_ = 0;
    arrived_ = false;
    stuck_ = false;
    checkTime_ = now;
    // The first headway check measures from the route's start, later ones from where the tank
    // stood at the check before.
    checkPosition_ = route_.empty() ? Vec2(0.0f) : route_.front();
}

DriveKeys RouteFollower::step(const TankPose& pose, double now) {
    if (route_.empty() || arrived_) return {};
    if (glm::length(route_.back() - pose.position) < kArrival) {
        arrived_ = true;
        return {};
    }
    // Skip the points already passed, then steer for the furthest point within reach.
    while (next_ + 1 < route_.size() && glm::length(route_[next_] - pose.position) < kLookAhead)
        ++next_;
    Vec2 aim = route_[next_];
    // A point beyond reach ends the search, even if the route later bends back within it.
    for (std::size_t i = next_; i < route_.size(); ++i) {
        if (glm::length(route_[i] - pose.position) > kLookAhead) break;
        aim = route_[i];
    }
    if (now - checkTime_ > kStuckAfter) {
        stuck_ = glm::length(pose.position - checkPosition_) < kHeadway;
        checkTime_ = now;
        checkPosition_ = pose.position;
    }
    return keysTowards(pose, aim);
}

}  // namespace tb::autopilot
