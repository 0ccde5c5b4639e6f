#pragma once
// The garage: a carousel of the three tanks with their details, buying and repairing them, the
// four bonus rows with their prices, the map buttons once every map is finished, and Play.
// Every purchase is made on the profile and on the tanks' own health; the garage keeps only the
// carousel position and the ownership flags.
#include <array>
#include <vector>

#include "engine/core/reflection.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/flow/GaragePanel.hpp"

namespace game {

class userdata;

class SelectPanelScript : public tb::ComponentOf<SelectPanelScript, GaragePanel> {
public:
    tb::Ref<userdata> data;
    tb::Ref<tb::SceneObject> MapButton1;
    tb::Ref<tb::SceneObject> MapButton2;
    tb::Ref<tb::SceneObject> MapButton3;
    // The garage's display models, by tank index (the playable tanks are the profile's).
    std::vector<tb::Ref<tb::SceneObject>> Tanks;
    tb::Ref<tb::UiButton> SelectLeftButton;
    tb::Ref<tb::UiButton> SelectRightButton;
    int selectTank = 0;  // carousel position; written by code, not authored
    bool tank1 = true;
    bool tank2 = false;
    bool tank3 = false;
    int tank1price = 0;
    int tank2price = 0;
    int tank3price = 0;
    int TankRepairPrice1 = 0;
    int TankRepairPrice2 = 0;
    int TankRepairPrice3 = 0;
    tb::Ref<tb::UiButton> PlayButton;
    tb::Ref<tb::UiButton> BuyButton;
    tb::Ref<tb::UiButton> RepairButton;
    tb::Ref<tb::UiText> PriceText;
    tb::Ref<tb::UiText> MoneyText;
    tb::Ref<tb::UiButton> AttackBonusButton;
    tb::Ref<tb::UiButton> DefenseBonusButton;
    tb::Ref<tb::UiButton> SpeedBonusButton;
    tb::Ref<tb::UiButton> MoneyBonusButton;
    tb::Ref<tb::UiText> AttackBonusPriceText;
    tb::Ref<tb::UiText> DefenseBonusPriceText;
    tb::Ref<tb::UiText> SpeedBonusPriceText;
    tb::Ref<tb::UiText> MoneyBonusPriceText;
    tb::Ref<tb::UiText> DetailNameText;
    tb::Ref<tb::UiText> DetailAttackText;
    tb::Ref<tb::UiText> DetailDefenseText;
    tb::Ref<tb::UiText> DetailHealthText;
    tb::Ref<tb::UiText> DetailSpeedText;
    tb::Ref<tb::UiText> DetailRepairPriceText;

    static void describe(tb::ClassBuilder<SelectPanelScript>& b);

    void Start() override;
    // The activation handler: runs each time the panel is activated, and the profile calls it
    // right after loading. Its first run restores the saved tanks (RestoreSavedTanks).
    void OnEnable() override;
    void physicsTick(float step) override;

    // The profile of the garage that `part` belongs to (its nearest SelectPanelScript above),
    // or null.
    static userdata* profileOf(const tb::SceneObject& part);

    // Reads the three tank healths and the ownership flags from the store (absent ownership
    // keys leave the authored flags). Runs once a launch, from the first activation handler,
    // which the profile runs right after loading; never again, since a later read would bring
    // stale stored values back over this launch's play. Later calls do nothing.
    void RestoreSavedTanks();
    bool savedTanksRestored() const { return restored_; }

    void TankSelect();
    void SelectLeftVoid();
    void SelectRightVoid();
    void TankDetail(int tankdata);
    void ButtonController();
    void BuyButtonVoid();
    void TankRepair();
    void SelectMap(int mapNumber) override;
    std::array<bool, 3> ownedTanks() const override { return {tank1, tank2, tank3}; }

    // Ownership, purchase and repair price of tank t (0, 1, 2); false and 0 for any other t.
    bool owns(int t) const;
    int priceOf(int t) const;
    int repairPriceOf(int t) const;

private:
    void setOwned(int t, bool owned);
    void refreshBonusRows();
    void refreshTankButtons();
    void showRepairPrice(bool shown);
    // A loading sequence runs: the garage takes no input, so what Play took stays what plays.
    bool inputLocked() const;
    void lockControls(bool locked);

    bool restored_ = false;
    bool controlsLocked_ = false;
};

}  // namespace game
