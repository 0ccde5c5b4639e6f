#include "app/autopilot/gunnery.hpp"

#include <cmath>

#include "app/autopilot/steering.hpp"

namespace tb::autopilot {
namespace {
// The turret turns 0.3 degrees a tick: half a step either way is as close as it gets.
constexpr float kYawTolerance = 0.2f;
// The cannon is moved only once the turret is this close, so the arc is judged in the target's
// own plane.
constexpr float kPitchOnlyWithin = 1.5f;
constexpr float kFireWithin = 1.2f;
// The cannon climbs to about 29 degrees and stops at level.
constexpr float kTopElevation = 28.9f;
constexpr float kHitMargin = 0.35f;

bool inside(const Box3& b, const Vec3& p, float margin) {
    return p.x >= b.min.x - margin && p.x <= b.max.x + margin && p.y >= b.min.y - margin &&
           p.y <= b.max.y + margin && p.z >= b.min.z - margin && p.z <= b.max.z + margin;
}
}  // namespace

float cannonElevation(float pitch) {
    // Raising reads 359.5, 359, ... 331: the elevation is how far below 360 it reads.
    return pitch > 180.0f ? 360.0f - pitch : -pitch;
}

ArcLanding landingOf(const GunView& gun) {
    if (inside(gun.target, gun.arcEnd, kHitMargin)) return ArcLanding::OnTarget;
    const Vec2 from = flat(gun.muzzle);
    const Vec2 centre = flat(gun.target.centre());
    const Vec2 half = flat(gun.target.max - gun.target.min) * 0.5f;
    const float front = glm::length(centre - from) - std::min(half.x, half.y);
    return glm::length(flat(gun.arcEnd) - from) < front ? ArcLanding::Short : ArcLanding::Long;
}

GunOrder layGun(const GunView& gun) {
    GunOrder order;
    const float wanted = bearing(flat(gun.muzzle), flat(gun.target.centre()));
    order.yawError = angleBetween(headingOf(gun.muzzleForward), wanted);
    if (order.yawError > kYawTolerance) order.turret = 1;
    if (order.yawError < -kYawTolerance) order.turret = -1;
    order.landing = landingOf(gun);
    if (std::abs(order.yawError) > kPitchOnlyWithin) return order;
    const float elevation = cannonElevation(gun.cannonPitch);
    switch (order.landing) {
        case ArcLanding::OnTarget:
            order.fire = std::abs(order.yawError) <= kFireWithin;
            break;
        case ArcLanding::Short:
            if (elevation >= kTopElevation) {
                order.outOfReach = true;
            } else {
                order.cannon = 1;
            }
            break;
        case ArcLanding::Long:
            if (elevation <= 0.01f) {
                order.outOfReach = true;
            } else {
                order.cannon = -1;
            }
            break;
    }
    return order;
}

}  // namespace tb::autopilot
