#pragma once
// The ballistic arc that the tank (for its shell) and the jet (for its bomb) draw on every
// physics tick: it leaves the muzzle along its forward direction at the launch speed, falls under
// the world's gravity, is followed in equal time steps, each step tested with a ray against the
// target layers, and stops at the first hit. All arithmetic is single precision, and t is summed
// step by step, so 0.1 over 5 seconds gives the muzzle plus 50 points.
#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace tb {
class LineRenderer;
class PhysicsWorld;
class SceneObject;
}  // namespace tb

namespace game {

struct ArcSettings {
    float launchSpeed = 0;
    float timeStep = 0;
    float totalTime = 0;
    tb::LayerMask targets;
};

struct Arc {
    std::vector<tb::Vec3> points;  // the muzzle first; the hit point last when there is one
    std::optional<tb::Vec3> hit;
    tb::Vec3 hitNormal{0.0f, 1.0f, 0.0f};  // the surface's at the hit
};

// A time step of 0 or below gives the muzzle alone: the step loop would never end.
Arc traceArc(tb::PhysicsWorld& physics, const tb::Vec3& muzzle, const tb::Vec3& forward,
             const ArcSettings& settings);

// Traces from `muzzle`'s world placement, gives `line` the points and, on a hit, moves `marker`
// there and shows it. The marker is never hidden here: aimed at the sky it stays where the last
// hit left it. Nothing happens without a muzzle or a physics world.
void runTrajectoryPreview(const tb::Ref<tb::SceneObject>& muzzle, const ArcSettings& settings,
                          const tb::Ref<tb::SceneObject>& marker,
                          const tb::Ref<tb::LineRenderer>& line);

}  // namespace game
