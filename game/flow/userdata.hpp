#pragma once
// The player profile: everything that survives between levels (money, map level, bombs, the
// selected tank, the four bonus levels, free map choice), the authored stat, bonus and price
// tables, and the statistics of the tank in play derived from them.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/reflection.hpp"
#include "game/flow/GaragePanel.hpp"
#include "game/shared/PlayerProfile.hpp"

namespace game {

class CameraScript;
class FireButtonScript;
class ReloadScript;
class StartControllerScript;

class userdata : public tb::ComponentOf<userdata, PlayerProfile> {
public:
    // The garage and the save address exactly three tanks; bonuses go from level 0 to 9.
    static constexpr std::size_t kTankCount = 3;
    static constexpr int kMaxBonusLevel = 9;

    // Written by the load (an unknown stored value leaves the authored flag) and the last map.
    bool lockMaps = false;
    // Written by code: the statistics of the tank in play.
    int Damage = 0;
    int Defense = 0;
    int TotalHealth = 0;
    // Written by the load and by play, never authored.
    int money = 0;
    int level = 0;
    int bombCount = 0;
    std::vector<tb::Ref<tb::SceneObject>> Tanks;
    tb::Ref<tb::SceneObject> activeTank;  // written by TankRealoaded
    int tankLevel = 0;                    // written by the load and the garage's carousel
    tb::Ref<CameraScript> CamScript;
    tb::Ref<FireButtonScript> ControllerScript;
    tb::Ref<ReloadScript> Reload;
    tb::Ref<StartControllerScript> StartController;
    std::vector<std::string> tanknames;
    std::vector<int> TankAttackDefault;
    std::vector<int> TankDefenseDefault;
    std::vector<int> TankHealthDefault;
    std::vector<int> TankSpeedDefault;
    std::vector<int> AttackBonus;
    std::vector<int> DefenseBonus;
    std::vector<int> SpeedBonus;
    std::vector<int> MoneyBonus;
    // Written by the load and the purchases.
    int AttackBonusLevel = 0;
    int DefenseBonusLevel = 0;
    int SpeedBonusLevel = 0;
    int MoneyBonusLevel = 0;
    std::vector<int> AttackBonusPrice;
    std::vector<int> DefenseBonusPrice;
    std::vector<int> SpeedBonusPrice;
    std::vector<int> MoneyBonusPrice;
    tb::Ref<GaragePanel> selectPanel;

    static void describe(tb::ClassBuilder<userdata>& b);
    // Table lengths the profile relies on, one line per short table.
    std::vector<std::string> check() const;

    // Loads the profile from the preference store (first-run values on an empty store), then
    // lets the garage select the loaded map and refresh itself.
    void Start() override;

    // The selected tank becomes the tank in play and goes to the camera rig, the weapon panel
    // and the vehicle switch.
    void TankRealoaded();
    void SetBonusValues();

    // The garage's four bonus buttons. Each successful purchase is saved at once.
    void DamageBonusVoid();
    void DefenseBonusVoid();
    void TankSpeedBonusVoid();
    void MoneyBonusVoid();

    // A destroyed tower's bounty, plus the money bonus.
    void SendMoney(int sendMoney) override;

    // Writes the whole saved progress now, in one store transaction. The garage calls it after
    // every tank purchase and repair; the flow controller at the end of every return. Before
    // the profile has loaded (at its first start) it writes nothing.
    void SaveProgress();

    // What the vehicles, weapons and towers see of the profile.
    int tankDamage() const override { return Damage; }
    int tankDefense() const override { return Defense; }
    int tankTotalHealth() const override { return TotalHealth; }
    int selectedTank() const override { return tankLevel; }
    tb::SceneObject* tankInPlay() const override { return activeTank.get(); }
    int bombs() const override { return bombCount; }
    void spendBomb() override { bombCount -= 1; }
    PlayFlow* playFlow() const override;

private:
    // The shared rule of the four bonus purchases.
    bool buyBonus(int& bonusLevel, const std::vector<int>& prices);

    bool loaded_ = false;  // the stored profile has been read
};

}  // namespace game
