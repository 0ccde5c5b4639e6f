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
constexpr float kSteerTolerance = 2.0f;
constexpr float kDropRadius = 2.5f;
constexpr double kLongestFlight = 90.0;

Vec3 landingPoint(const game::JetScript& jet) {
    const LineRenderer* line = jet.previewLine.get();
    if (line && !line->positions.empty()) return line->positions.back();
    if (const SceneObject* marker = jet.hedefGosterge.get()) return marker->transform().position();
    return jet.object().transform().position();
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
    const game::TowerScript* target = nullptr;
    Vec2 aim{0.0f};
    float nearest = std::numeric_limits<float>::max();
    float half = 1.0f;
    for (const game::TowerScript* tower : towers) {
        const SceneObject* slot = tower->object().parent();
        const std::optional<Box3> box = solidBounds(slot ? *slot : tower->object());
        const Vec2 c = box ? flat(box->centre()) : flat(tower->object().transform().position());
        const float d = glm::length(c - position);
        if (d < nearest) {
            nearest = d;
            target = tower;
            aim = c;
            half = box ? std::min(box->max.x - box->min.x, box->max.z - box->min.z) * 0.5f : 1.0f;
        }
    }
    const float error = angleBetween(headingOf(t.forward()), bearing(position, aim));
    if (error > kSteerTolerance && weapons->RightButton)
        hands.hold(Finger::Turret, *weapons->RightButton);
    if (error < -kSteerTolerance && weapons->LeftButton)
        hands.hold(Finger::Turret, *weapons->LeftButton);
    const float miss = glm::length(flat(landingPoint(*jet)) - aim);
    if (target && miss < kDropRadius + half && weapons->ReadyJetFire && weapons->JetFireButton &&
        hands.tap(*weapons->JetFireButton, view.ui()))
        trace_.note("moment: bomb dropped");
}

}  // namespace tb::autopilot
