/*
 * Keeps the reload button in step with the TankLoad and JetLoad flags and carries out the vehicle
 * switch. A press or the delayed return ends in launchJet or bringTankBack. Both hand the new
 * vehicle to the camera and the weapon panel, swap the buttons and the active objects, and flip
 * the flags last. The physics tick reads those flags to choose the button's picture and to put
 * away a jet left active while the tank is driven.
 */
#include "game/weapons/ReloadScript.hpp"

#include "game/vehicles/CameraScript.hpp"
#include "game/vehicles/JetScript.hpp"
#include "game/vehicles/TankScript.hpp"
#include "game/weapons/FireButtonScript.hpp"

namespace game {

namespace {

// An unset reference is skipped, so a scene may leave panel pieces unassigned.
void setActive(const tb::Ref<tb::SceneObject>& o, bool active) {
    if (o) o->setActive(active);
}

void showButton(const tb::Ref<tb::UiButton>& button, bool shown) {
    if (button) button->object().setActive(shown);
}

template <class T>
T* componentOn(const tb::Ref<tb::SceneObject>& o) {
    return o ? o->getComponent<T>() : nullptr;
}

}  // namespace

void ReloadScript::describe(tb::ClassBuilder<ReloadScript>& b) {
    b.field("data", &ReloadScript::data)
        .field("Jet", &ReloadScript::Jet)
        .field("Tank1", &ReloadScript::Tank1)
        .field("Tank2", &ReloadScript::Tank2)
        .field("Tank3", &ReloadScript::Tank3)
        .field("CamParent", &ReloadScript::CamParent)
        .field("ControllerPanel", &ReloadScript::ControllerPanel)
        .field("JetImage", &ReloadScript::JetImage)
        .field("TankImage", &ReloadScript::TankImage)
        .field("TankLoad", &ReloadScript::TankLoad)
        .field("JetLoad", &ReloadScript::JetLoad)
        .field("ReloadButton", &ReloadScript::ReloadButton)
        .field("FireButton", &ReloadScript::FireButton)
        .field("JetFireButton", &ReloadScript::JetFireButton)
        .field("JetReloadPos", &ReloadScript::JetReloadPos)
        .field("JetReloadEuler", &ReloadScript::JetReloadEuler)
        .field("UIControllerPanel", &ReloadScript::UIControllerPanel);
    b.method("ReloadButtonVoid", &ReloadScript::ReloadButtonVoid)
        .method("ReturnToTank", &ReloadScript::ReturnToTank)
        .method("PutJetAway", &ReloadScript::PutJetAway);
}

// Asks the weapon panel, not the flags, because the flags do not change when the driven tank dies
// and leaves its layer.
bool ReloadScript::drivenVehicleInPlay() const {
    const FireButtonScript* panel = componentOn<FireButtonScript>(ControllerPanel);
    if (!panel || !panel->activeTank) return false;
    const int layer = panel->activeTank->layer();
    return layer == TankScript::kAliveLayer || layer == JetScript::kJetLayer;
}

void ReloadScript::physicsTick(float /*step*/) {
    tb::UiImage* picture = ReloadButton ? ReloadButton->image() : nullptr;
    // Exactly one flag must be set. While both are false, as they start, the tick leaves the
    // button and the jet alone.
    if (TankLoad && !JetLoad) {
        if (picture) picture->sprite = TankImage;
    } else if (JetLoad && !TankLoad) {
        if (picture) picture->sprite = JetImage;
        // A dead tank's switch stays shut: the death return must not find the jet flying.
        if (ReloadButton) {
            // The bomb stock is tested here and not in ReloadButtonVoid, so this line is what
            // withholds the jet at zero bombs. The jet branch above leaves interactable alone, so
            // spending the last bomb does not shut the way back.
            ReloadButton->interactable = data && data->bombs() != 0 && drivenVehicleInPlay();
        }
        // A level that starts in the tank finds the jet put away, wherever the last one ended.
        if (Jet && Jet->activeSelf()) PutJetAway();
    }
}

// The layer is checked again here because the button's state is only refreshed once per physics
// tick.
void ReloadScript::ReloadButtonVoid() {
    if (!drivenVehicleInPlay()) return;
    if (JetLoad) {
        launchJet();
    } else if (TankLoad) {
        bringTankBack();
    }
}

void ReloadScript::ReturnToTank() {
    // If the player has already switched back by hand, the flags read tank and the delayed call
    // does nothing.
    const bool jetDriven = TankLoad && !JetLoad;
    if (jetDriven && drivenVehicleInPlay()) bringTankBack();
}

// Once the jet is inactive the tick's activeSelf test fails, so this runs once per stray jet and
// not on every tick.
void ReloadScript::PutJetAway() {
    setActive(Jet, false);
    showButton(FireButton, true);
    showButton(JetFireButton, false);
    setActive(UIControllerPanel, true);
}

void ReloadScript::launchJet() {
    auto* camera = componentOn<CameraScript>(CamParent);
    auto* panel = componentOn<FireButtonScript>(ControllerPanel);
    if (camera) camera->RunTank = Jet;
    if (panel) panel->activeTank = Jet;
    if (Jet) {
        // The pose is set before the jet is activated, and afresh on each launch, so it never
        // resumes where the last flight ended.
        Jet->transform().setLocalPosition(JetReloadPos);
        Jet->transform().setLocalEulerAngles(JetReloadEuler);
    }
    showButton(FireButton, false);
    showButton(JetFireButton, true);
    setActive(UIControllerPanel, false);
    setActive(Jet, true);
    // All three tanks are switched off without asking which one was driven.
    for (const auto* tank : {&Tank1, &Tank2, &Tank3})
        setActive(*tank, false);
    if (camera) camera->SetReloaded();
    // From here the tick shows the tank picture and stops putting the jet away; with the old flags
    // it would deactivate the jet just launched.
    TankLoad = true;
    JetLoad = false;
}

void ReloadScript::bringTankBack() {
    if (tb::UiImage* picture = ReloadButton ? ReloadButton->image() : nullptr) {
        picture->sprite = JetImage;
    }
    // The profile names the tank to bring back. Its transform is not touched, so it reappears
    // where it was left.
    const tb::Ref<tb::SceneObject> tank = data ? data->tankInPlay() : nullptr;
    auto* camera = componentOn<CameraScript>(CamParent);
    auto* panel = componentOn<FireButtonScript>(ControllerPanel);
    if (camera) camera->RunTank = tank;
    if (panel) panel->activeTank = tank;
    showButton(FireButton, true);
    showButton(JetFireButton, false);
    setActive(Jet, false);
    setActive(tank, true);
    setActive(UIControllerPanel, true);
    // Called after RunTank has been changed, as in launchJet, so the camera already holds the new
    // vehicle.
    if (camera) camera->SetReloaded();
    TankLoad = false;
    JetLoad = true;
}

}  // namespace game
