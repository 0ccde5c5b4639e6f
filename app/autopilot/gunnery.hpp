#pragma once
// Laying the tank's gun with the trajectory preview: the turret is turned until the muzzle points
// at the target, then the cannon is raised or lowered until the preview's arc ends on the target,
// and only then is the gun fired. The preview is the game's own, so whatever stands in the way
// (a rock, a hill) shows in where the arc ends.
#include "app/autopilot/nav_grid.hpp"
#include "engine/core/math.hpp"

namespace tb::autopilot {

struct GunView {
    Vec3 muzzle{0.0f};
    Vec3 muzzleForward{0.0f, 0.0f, 1.0f};
    Vec3 arcEnd{0.0f};      // where the preview's arc stops (its last point)
    float cannonPitch = 0;  // the cannon's local x angle as it reads back, [0, 360)
    Box3 target;
};

enum class ArcLanding { Short, OnTarget, Long };

struct GunOrder {
    int turret = 0;  // -1 turn left, +1 right
    int cannon = 0;  // +1 raise, -1 lower
    bool fire = false;
    // The arc cannot reach the target from here: short at the cannon's top, or long while level.
    bool outOfReach = false;
    ArcLanding landing = ArcLanding::Short;
    float yawError = 0;  // degrees the turret still has to turn (positive: right)
};

// Turns beyond this are left to the tank's tracks, which turn faster than the turret.
inline constexpr float kTurretReach = 12.0f;

float cannonElevation(float pitch);
ArcLanding landingOf(const GunView& gun);
GunOrder layGun(const GunView& gun);

}  // namespace tb::autopilot
