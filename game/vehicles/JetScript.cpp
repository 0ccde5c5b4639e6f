/*
 * On each physics tick the jet asks its rigid body to move one step along its forward direction,
 * then passes its aiming settings to the shared trajectory preview. The engine sound is tied to
 * OnEnable and OnDisable, so it starts and stops with the component.
 */
#include "game/vehicles/JetScript.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/line_renderer.hpp"
#include "game/shared/soundCall.hpp"
#include "game/vehicles/TrajectoryPreview.hpp"

namespace game {

void JetScript::describe(tb::ClassBuilder<JetScript>& b) {
    b.field("Bomb", &JetScript::Bomb)
        .field("jetSpeed", &JetScript::jetSpeed)
        .field("namlununUcu", &JetScript::namlununUcu)
        .field("hedefGosterge", &JetScript::hedefGosterge)
        .field("previewLine", &JetScript::previewLine)
        .field("hedefLayer", &JetScript::hedefLayer)
        .field("atisGucu", &JetScript::atisGucu)
        .field("timeStep", &JetScript::timeStep)
        .field("totalTime", &JetScript::totalTime)
        .check(&JetScript::check);
}

// An empty list means there is nothing to report. Without a body the tick skips the move and the
// jet stays where it is, with no other message.
std::vector<std::string> JetScript::check() const {
    if (object().getComponent<tb::RigidBody>()) return {};
    return {"the jet has no RigidBody to fly"};
}

void JetScript::OnEnable() {
    soundCall::play(scene(), Sound::jetForward);
}

void JetScript::OnDisable() {
    soundCall::stop(scene(), Sound::jetForward);
}

void JetScript::physicsTick(float /*step*/) {
    if (auto* body = object().getComponent<tb::RigidBody>()) {
        const tb::Transform& t = transform();
        // The step does not depend on the tick length: a jetSpeed of 0.5 at 50 ticks a second
        // covers 25 units a second, and at 100 ticks it covers 50.
        body->movePosition(t.position() + t.forward() * jetSpeed);
    }
    runTrajectoryPreview(
        namlununUcu,
        {atisGucu, static_cast<float>(timeStep), static_cast<float>(totalTime), hedefLayer},
        hedefGosterge, previewLine);
}

}  // namespace game
