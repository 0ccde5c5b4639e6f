/*
 * Turns changes seen between frames into three levels, kick, trauma and flash, each kept from 0 to
 * 1. Every frame the weapon panel, the tank and the towers are compared with what was remembered
 * of them, and a change raises a level. Only then does apply fade the levels and write them to the
 * camera and the edge images, so an event shows in the frame that noticed it.
 */
#include "game/ui/PlayFeedback.hpp"

#include <algorithm>

#include "engine/core/scene.hpp"
#include "engine/input/input_system.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_image.hpp"
#include "game/enemies/TowerScript.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/towersInPlay.hpp"
#include "game/flow/userdata.hpp"
#include "game/vehicles/TankScript.hpp"
#include "game/weapons/FireButtonScript.hpp"

namespace game {

namespace {

// Reaches every image at or below `root` by recursion; an object without one is passed through to
// its children.
void setAlpha(tb::SceneObject& root, float alpha) {
    if (auto* image = root.getComponent<tb::UiImage>()) image->color.a = alpha;
    for (std::size_t i = 0; i < root.childCount(); ++i)
        setAlpha(root.child(i), alpha);
}

}  // namespace

void PlayFeedback::describe(tb::ClassBuilder<PlayFeedback>& b) {
    b.field("startController", &PlayFeedback::startController)
        .field("data", &PlayFeedback::data)
        .field("gameCamera", &PlayFeedback::gameCamera)
        .field("edgeFlash", &PlayFeedback::edgeFlash)
        .field("towerDeathSound", &PlayFeedback::towerDeathSound)
        .field("kickDegrees", &PlayFeedback::kickDegrees)
        .field("kickRecovery", &PlayFeedback::kickRecovery)
        .field("hitShake", &PlayFeedback::hitShake)
        .field("deathShake", &PlayFeedback::deathShake)
        .field("shakeDecay", &PlayFeedback::shakeDecay)
        .field("shakeOffset", &PlayFeedback::shakeOffset)
        .field("shakeDegrees", &PlayFeedback::shakeDegrees)
        .field("flashSeconds", &PlayFeedback::flashSeconds)
        .field("flashAlpha", &PlayFeedback::flashAlpha);
}

void PlayFeedback::OnEnable() {
    // What is already so when play begins is no event: only changes from here on count.
    const FireButtonScript* panel = data ? data->ControllerScript.get() : nullptr;
    tankReady_ = !panel || panel->ReadyTankFire;
    jetReady_ = !panel || panel->ReadyJetFire;
    // Forgetting the tank makes watchTank take its health afresh, so damage from before is not
    // felt as a hit.
    tank_.reset();
    seen_.clear();
}

void PlayFeedback::OnDisable() {
    kick_ = trauma_ = flash_ = 0.0f;
    // A step of 0 fades nothing and only writes the cleared levels out; without it the camera and
    // the edges would keep their last shake and flash.
    apply(0.0f);
}

void PlayFeedback::frameTick(float dt) {
    watchWeapons();
    watchTank();
    watchTowers();
    apply(dt);
}

void PlayFeedback::watchWeapons() {
    const FireButtonScript* panel = data ? data->ControllerScript.get() : nullptr;
    if (!panel) return;
    // A shot is read from the ready flag going from true to false. The flag is remembered below,
    // so a long reload counts as one shot.
    if (tankReady_ && !panel->ReadyTankFire) {
        kick_ = 1.0f;
        buzz(0.4f, 40);
    }
    // The jet's shot is felt in the hand only and leaves the camera alone.
    if (jetReady_ && !panel->ReadyJetFire) buzz(0.3f, 30);
    tankReady_ = panel->ReadyTankFire;
    jetReady_ = panel->ReadyJetFire;
}

void PlayFeedback::watchTank() {
    tb::SceneObject* tank = data ? data->activeTank.get() : nullptr;
    const TankScript* script = tank ? tank->getComponent<TankScript>() : nullptr;
    if (!script) return;
    // With another tank than last frame, its health is only taken as the starting value: changing
    // from one with 100 to one with 60 is no hit.
    if (tank_.get() != tank) {
        tank_ = tb::Ref<tb::SceneObject>(tank);
        tankHealth_ = script->TankHealth;
        return;
    }
    if (script->TankHealth < tankHealth_) {
        trauma_ = std::min(1.0f, trauma_ + hitShake);
        flash_ = 1.0f;
        buzz(0.7f, 90);
    }
    // Stored after a rise as well, so the next hit is measured from the repaired health.
    tankHealth_ = script->TankHealth;
}

void PlayFeedback::watchTowers() {
    if (!startController || !data) return;
    towersInPlay(*startController, data->level, towers_);
    // A tower out of play that still stands is remembered for when it is back.
    seen_.follow(towers_, [](const WatchedTowers<Seen>::Entry&) { return true; });
    for (WatchedTowers<Seen>::Entry& e : seen_.inPlay()) {
        Seen& seen = e.state;
        if (!e.tower->deathBool) {
            seen.standing = true;
            continue;
        }
        // Only a tower seen standing falls in front of the player (a resumed map's wrecks do not).
        if (seen.fallen || !seen.standing) continue;
        // The wreck can stay in the list, and this mark keeps it from counting again each frame.
        seen.fallen = true;
        // Capped at 1: two towers falling together add 0.6 twice and give 1, not 1.2.
        trauma_ = std::min(1.0f, trauma_ + deathShake);
        buzz(1.0f, 160);
        if (towerDeathSound) towerDeathSound->play();
    }
}

void PlayFeedback::buzz(float strength, int milliseconds) {
    if (auto* input = scene().system<tb::InputSystem>())
        input->vibration().buzz(strength, milliseconds);
}

void PlayFeedback::apply(float dt) {
    // The kick loses a share of itself plus a fixed 0.5 per second, so it reaches 0 instead of
    // only nearing it. From 1, with a step of 0.02 s and a recovery of 10, it falls to 1 - 0.2 -
    // 0.01 = 0.79.
    kick_ = std::max(0.0f, kick_ - kickRecovery * dt * kick_ - 0.5f * dt);
    trauma_ = std::max(0.0f, trauma_ - shakeDecay * dt);
    flash_ = flashSeconds > 0.0f ? std::max(0.0f, flash_ - dt / flashSeconds) : 0.0f;
    if (gameCamera) {
        // Trauma squared: a light hit trembles, a heavy one shakes.
        const float shake = trauma_ * trauma_;
        tb::Random& random = scene().effectRandom();
        // Each call draws a new number, so the axes move independently; at rest nothing is drawn
        // from the random source.
        const auto jitter = [&] { return shake > 0.0f ? random.rangeFloat(-1.0f, 1.0f) : 0.0f; };
        // A single hit of 0.45 gives a shake of about 0.2, so the view moves at most 0.05 units
        // along each axis.
        gameCamera->shakeOffset = tb::Vec3(jitter(), jitter(), 0.0f) * shakeOffset * shake;
        gameCamera->shakeDegrees = tb::Vec3(-kickDegrees * kick_ + jitter() * shakeDegrees * shake,
                                            0.0f, jitter() * shakeDegrees * shake);
    }
    if (edgeFlash) {
        edgeFlash->setActive(flash_ > 0.0f);
        setAlpha(*edgeFlash, flashAlpha * flash_);
    }
}

}  // namespace game
