#pragma once
// The weapon panel of a level: the four direction buttons and the two fire buttons, acting on
// whichever vehicle the player drives (activeTank). On layer 6 (the tank) it turns the turret,
// raises and lowers the cannon and fires shells; on layer 9 (the jet) it steers and banks the
// jet and drops bombs. On any other layer (a dead tank is on 0) it does nothing.
#include "engine/core/reflection.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "game/shared/PlayerProfile.hpp"
#include "game/shared/WeaponPanel.hpp"

namespace game {

class ReloadScript;

class FireButtonScript : public tb::ComponentOf<FireButtonScript, WeaponPanel> {
public:
    tb::Ref<tb::SceneObject> activeTank;
    tb::Ref<PlayerProfile> data;
    tb::Ref<ReloadScript> reload;
    // Hold flags of the four direction buttons; written by the hold handlers only.
    bool LeftTurn = false;
    bool RightTurn = false;
    bool UpCan = false;
    bool DownCan = false;
    tb::Ref<tb::UiButton> LeftButton;
    tb::Ref<tb::UiButton> RightButton;
    tb::Ref<tb::UiButton> UpButton;
    tb::Ref<tb::UiButton> DownButton;
    // Only a finished cooldown sets these, so both weapons start ready.
    bool ReadyTankFire = true;
    bool ReadyJetFire = true;
    int tankReadyTime = 0;
    int tankReadyTotalTime = 0;
    int jetReadyTime = 0;
    int jetReadyTotalTime = 0;
    tb::Ref<tb::UiButton> FireButton;
    tb::Ref<tb::UiButton> JetFireButton;
    tb::Ref<tb::UiImage> FireButtonFilled;
    tb::Ref<tb::UiImage> JetFireButtonFilled;

    static void describe(tb::ClassBuilder<FireButtonScript>& b);

    // What the towers see of the panel.
    const tb::Ref<tb::SceneObject>& drivenVehicle() const override { return activeTank; }
    PlayerProfile* profile() const override { return data.get(); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void physicsTick(float step) override;

    // Hold handlers: true on press, false on release. A press counts only while a vehicle is in
    // play (layer 6 or 9); a release is always taken, so no hold outlives its finger.
    void LeftTurret(bool left);
    void RightTurret(bool right);
    void UpCannon(bool up);
    void DownCannon(bool down);
    // Drops every hold at once: at death, on the way back to the garage and at each level
    // entry. A vehicle switch keeps them: a button still held acts on the new vehicle.
    void ClearHoldFlags();

    void FireBullet();
    void CallTurnJet();

private:
    // The fields one weapon's cooldown works on: the tank gun's or the bomb release's.
    struct Weapon;
    static const Weapon kTankGun;
    static const Weapon kBombRelease;

    void ButtonController();
    void TurnJet(int TurnMode);
    void turnTank();
    void steerJet();
    void fireTank();
    void fireJet();
    void setHold(bool& flag, bool held);
    bool vehicleOnLayer(int layer) const;
    // Holds are dropped when the vehicle leaves play (death, menu).
    void watchVehicle();

    tb::TimedRoutine TankFireTimer();
    tb::TimedRoutine JetFireTimer();
    tb::TimedRoutine cooldownRun(const Weapon& w);
    void beginCooldown(const Weapon& w);
    void finishCooldown(const Weapon& w);
    tb::TimedRoutine ReloadJetYieldReturn();

    // Routines end with the panel's object; what they were doing is finished on its return.
    bool tankCooldownCut_ = false;
    bool jetCooldownCut_ = false;
    bool returnPending_ = false;
    bool returnCut_ = false;
};

}  // namespace game
