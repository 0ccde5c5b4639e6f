/*
 * Flies one jet sortie, a step at a time, by holding the turn buttons and tapping the fire button
 * through Hands. A step without a jet or weapons resets the clock, so the next jet starts a fresh
 * flight. Otherwise the step picks a tower, decides between turning towards it and flying out, and
 * then checks the drop. The target and the flying-out flag carry over between steps, which keeps
 * the jet from changing its mind mid-pass.
 */
#include "app/autopilot/jet_pilot.hpp"

#include <cmath>
#include <limits>

#include "app/autopilot/game_view.hpp"
#include "app/autopilot/nav_grid.hpp"
#include "app/autopilot/steering.hpp"
#include "engine/render/line_renderer.hpp"
#include "game/enemies/TowerScript.hpp"
#include "game/vehicles/JetScript.hpp"
#include "game/weapons/FireButtonScript.hpp"
#include "game/weapons/ReloadScript.hpp"

namespace tb::autopilot {
namespace {
// Dead band around the heading, so the jet does not swing from left to right over tiny errors.
constexpr float kSteerTolerance = 2.0f;
constexpr float kDropRadius = 2.5f;
constexpr double kLongestFlight = 90.0;
// The jet turns 1.5 degrees a physics tick. A tower inside the circle it turns on, well off its
// nose, cannot be flown over from here: it flies out straight, then turns back for a new pass.
constexpr float kTurnPerTick = 1.5f;
constexpr float kOffTheNose = 45.0f;
constexpr float kTooClose = 2.0f;  // turning radii
constexpr float kFarEnough = 3.0f;

// The arc's last point is preferred, then the marker, and the jet's own position when neither
// exists.
Vec3 landingPoint(const game::JetScript& jet) {
    const LineRenderer* line = jet.previewLine.get();
    if (line && !line->positions.empty()) return line->positions.back();
    if (const SceneObject* marker = jet.hedefGosterge.get()) return marker->transform().position();
    return jet.object().transform().position();
}

struct TowerSpot {
    Vec2 middle{0.0f};
    float half = 1.0f;
};

// Measured on the tower's parent when it has one. The half size comes from the shorter side, so a
// 6 by 4 footprint gives 2.
TowerSpot spotOf(const game::TowerScript& tower) {
    const SceneObject* slot = tower.object().parent();
    const std::optional<Box3> box = solidBounds(slot ? *slot : tower.object());
    if (!box) return {flat(tower.object().transform().position()), 1.0f};
    return {flat(box->centre()), std::min(box->max.x - box->min.x, box->max.z - box->min.z) * 0.5f};
}

bool standing(const game::TowerScript* tower) {
    return tower && !tower->deathBool && tower->object().activeInHierarchy();
}
}  // namespace

void JetPilot::step(const GameView& view, Hands& hands, double now) {
    game::JetScript* jet = view.drivenJet();
    game::FireButtonScript* weapons = view.weapons();
    if (!jet || !weapons) {
        launchedAt_ = -1;
        return;
    }
    if (launchedAt_ < 0) {
        launchedAt_ = now;
        flyingOut_ = false;
        trace_.note("moment: jet flying");
    }
    const std::vector<game::TowerScript*> towers = view.liveTowers();
    const game::ReloadScript* vehicleSwitch = view.vehicleSwitch();
    if (towers.empty() || now - launchedAt_ > kLongestFlight) {
        if (vehicleSwitch && vehicleSwitch->ReloadButton)
            hands.tap(*vehicleSwitch->ReloadButton, view.ui());
        return;
    }
    const Transform& t = jet->object().transform();
    const Vec2 position = flat(t.position());
    const Vec2 landing = flat(landingPoint(*jet));
    // A target is kept until it falls. The new one is the nearest to the landing point, not to the
    // jet; towers is not empty here, so there is one to aim at.
    if (!standing(target_.get())) {
        float nearest = std::numeric_limits<float>::max();
        for (game::TowerScript* tower : towers) {
            const float d = glm::length(spotOf(*tower).middle - landing);
            if (d < nearest) {
                nearest = d;
                target_ = Ref<game::TowerScript>(tower);
            }
        }
    }
    const TowerSpot aim = spotOf(*target_);
    // Both per physics tick: the distance flown over the angle turned.
    const float turnRadius = jet->jetSpeed / glm::radians(kTurnPerTick);
    const float distance = glm::length(aim.middle - position);
    const float error = angleBetween(headingOf(t.forward()), bearing(position, aim.middle));
    // At a jetSpeed of 0.5 the radius is about 19.1: flying out starts within 38.2 and ends beyond
    // 57.3. In between the flag keeps its value.
    if (std::abs(error) > kOffTheNose && distance < kTooClose * turnRadius) flyingOut_ = true;
    if (distance > kFarEnough * turnRadius) flyingOut_ = false;
    if (!flyingOut_) {
        if (error > kSteerTolerance && weapons->RightButton)
            hands.hold(Finger::Turret, *weapons->RightButton);
        if (error < -kSteerTolerance && weapons->LeftButton)
            hands.hold(Finger::Turret, *weapons->LeftButton);
    }
    const float miss = glm::length(landing - aim.middle);
    // A half size of 2 allows a miss below 4.5. The tap comes last, so it is tried when the rest
    // holds, and noted only if accepted.
    if (miss < kDropRadius + aim.half && weapons->ReadyJetFire && weapons->JetFireButton &&
        hands.tap(*weapons->JetFireButton, view.ui()))
        trace_.note("moment: bomb dropped");
}

}  // namespace tb::autopilot
