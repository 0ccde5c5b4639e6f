#pragma once
// The vehicle switch: one reload button swaps between the tank and the jet. From the tank it
// launches the jet at a fixed place and hands it every control; from the jet it brings the tank
// back where it was left. The jet is offered only while bombs are in stock.
//
// Switch state, as code writes it: TankLoad false / JetLoad true while the tank is driven (the
// button offers the jet), TankLoad true / JetLoad false while the jet is driven.
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/ui_button.hpp"
#include "game/shared/PlayerProfile.hpp"

namespace game {

class ReloadScript : public tb::ComponentOf<ReloadScript> {
public:
    tb::Ref<PlayerProfile> data;
    tb::Ref<tb::SceneObject> Jet;
    tb::Ref<tb::SceneObject> Tank1;
    tb::Ref<tb::SceneObject> Tank2;
    tb::Ref<tb::SceneObject> Tank3;
    tb::Ref<tb::SceneObject> CamParent;
    tb::Ref<tb::SceneObject> ControllerPanel;
    tb::Sprite JetImage;
    tb::Sprite TankImage;
    bool TankLoad = false;
    bool JetLoad = false;
    tb::Ref<tb::UiButton> ReloadButton;
    tb::Ref<tb::UiButton> FireButton;
    tb::Ref<tb::UiButton> JetFireButton;
    tb::Vec3 JetReloadPos{0.0f};
    tb::Vec3 JetReloadEuler{0.0f};
    tb::Ref<tb::SceneObject> UIControllerPanel;

    static void describe(tb::ClassBuilder<ReloadScript>& b);

    void physicsTick(float step) override;

    // The reload button: tank to jet or jet to tank. Acts only while the driven vehicle is in
    // play (layer 6 or 9), never during the tank's death sequence.
    void ReloadButtonVoid();
    // The delayed return after the last bomb: back to the tank if the jet is still driven,
    // otherwise nothing.
    void ReturnToTank();
    // Level start in the tank: the jet is put away, the fire button and the tank's controls are
    // shown, the bomb button hidden. Does not touch the switch flags or the vehicles handed out.
    void PutJetAway();

private:
    void launchJet();
    void bringTankBack();
    bool drivenVehicleInPlay() const;
};

}  // namespace game
