/*
 * Keeps the player's profile in memory and turns it into playing values. Start fills it from the
 * preference store, and until then SaveProgress writes nothing. A purchase goes through buyBonus,
 * which takes the money, raises the level, recomputes the values and saves. TankRealoaded makes
 * the selected tank the active one and hands it to the camera and the controller, while SendMoney
 * adds earnings that stay in memory until the next save.
 */
#include "game/flow/userdata.hpp"
#include "game/flow/StartControllerScript.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/saturating.hpp"
#include "engine/core/scene.hpp"
#include "engine/platform/preferences.hpp"
#include "game/flow/saved_progress.hpp"
#include "game/vehicles/CameraScript.hpp"
#include "game/vehicles/TankScript.hpp"
#include "game/weapons/FireButtonScript.hpp"
#include "game/weapons/ReloadScript.hpp"

namespace game {

namespace {

// A table entry, or 0 past the end (the load-time check has already named the short table).
int entry(const std::vector<int>& table, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < table.size() ? table[index] : 0;
}

TankScript* tankScriptOf(const tb::Ref<tb::SceneObject>& tank) {
    return tank ? tank->getComponent<TankScript>() : nullptr;
}

void requireLength(std::vector<std::string>& problems, const char* table, std::size_t length,
                   std::size_t needed) {
    if (length < needed) {
        problems.push_back(std::string("userdata: ") + table + " has " + std::to_string(length) +
                           " entries, needs at least " + std::to_string(needed));
    }
}

}  // namespace

// Money, the bonus levels and the selected tank are not named here, because loadProfile supplies
// them. lockMaps is both authored and loaded: a stored flag that cannot be read leaves the
// authored value standing.
void userdata::describe(tb::ClassBuilder<userdata>& b) {
    b.field("lockMaps", &userdata::lockMaps)
        .field("Tanks", &userdata::Tanks)
        .field("CamScript", &userdata::CamScript)
        .field("ControllerScript", &userdata::ControllerScript)
        .field("Reload", &userdata::Reload)
        .field("StartController", &userdata::StartController)
        .field("tanknames", &userdata::tanknames)
        .field("TankAttackDefault", &userdata::TankAttackDefault)
        .field("TankDefenseDefault", &userdata::TankDefenseDefault)
        .field("TankHealthDefault", &userdata::TankHealthDefault)
        .field("TankSpeedDefault", &userdata::TankSpeedDefault)
        .field("AttackBonus", &userdata::AttackBonus)
        .field("DefenseBonus", &userdata::DefenseBonus)
        .field("SpeedBonus", &userdata::SpeedBonus)
        .field("MoneyBonus", &userdata::MoneyBonus)
        .field("AttackBonusPrice", &userdata::AttackBonusPrice)
        .field("DefenseBonusPrice", &userdata::DefenseBonusPrice)
        .field("SpeedBonusPrice", &userdata::SpeedBonusPrice)
        .field("MoneyBonusPrice", &userdata::MoneyBonusPrice)
        .field("selectPanel", &userdata::selectPanel)
        .method("TankRealoaded", &userdata::TankRealoaded)
        .method("SetBonusValues", &userdata::SetBonusValues)
        .method("DamageBonusVoid", &userdata::DamageBonusVoid)
        .method("DefenseBonusVoid", &userdata::DefenseBonusVoid)
        .method("TankSpeedBonusVoid", &userdata::TankSpeedBonusVoid)
        .method("MoneyBonusVoid", &userdata::MoneyBonusVoid)
        .method("SendMoney", &userdata::SendMoney)
        .method("SaveProgress", &userdata::SaveProgress)
        .check(&userdata::check);
}

std::vector<std::string> userdata::check() const {
    std::vector<std::string> problems;
    requireLength(problems, "Tanks", Tanks.size(), kTankCount);
    for (std::size_t i = 0; i < Tanks.size(); ++i) {
        if (!tankScriptOf(Tanks[i])) {
            problems.push_back("userdata: Tanks[" + std::to_string(i) +
                               "] is not an object with a TankScript");
        }
    }
    // The per-tank tables are read by position in Tanks, so a longer list asks for longer tables,
    // while a shorter one still asks for kTankCount entries.
    const std::size_t tanks = std::max(Tanks.size(), kTankCount);
    requireLength(problems, "tanknames", tanknames.size(), tanks);
    requireLength(problems, "TankAttackDefault", TankAttackDefault.size(), tanks);
    requireLength(problems, "TankDefenseDefault", TankDefenseDefault.size(), tanks);
    requireLength(problems, "TankHealthDefault", TankHealthDefault.size(), tanks);
    requireLength(problems, "TankSpeedDefault", TankSpeedDefault.size(), tanks);
    // Levels run from 0 to kMaxBonusLevel inclusive, so a bonus table needs one entry more than
    // its price table, where entry n is the price of going from level n to n + 1.
    const std::size_t levels = kMaxBonusLevel + 1;
    requireLength(problems, "AttackBonus", AttackBonus.size(), levels);
    requireLength(problems, "DefenseBonus", DefenseBonus.size(), levels);
    requireLength(problems, "SpeedBonus", SpeedBonus.size(), levels);
    requireLength(problems, "MoneyBonus", MoneyBonus.size(), levels);
    requireLength(problems, "AttackBonusPrice", AttackBonusPrice.size(), kMaxBonusLevel);
    requireLength(problems, "DefenseBonusPrice", DefenseBonusPrice.size(), kMaxBonusLevel);
    requireLength(problems, "SpeedBonusPrice", SpeedBonusPrice.size(), kMaxBonusLevel);
    requireLength(problems, "MoneyBonusPrice", MoneyBonusPrice.size(), kMaxBonusLevel);
    return problems;
}

void userdata::Start() {
    if (auto* preferences = scene().system<tb::Preferences>()) {
        loadProfile(*this, preferences->store());
    } else {
        tb::log::warning("userdata: the scene has no preference store; starting a new profile");
        setFirstRunValues(*this);
    }
    loaded_ = true;
    if (selectPanel) {
        selectPanel->SelectMap(level);
        // The garage panel restores the tanks here, which has to happen before the first save,
        // since saveProgress writes the health the tanks hold at that moment.
        selectPanel->OnEnable();
    }
}

// Speed is set on each tank, but Damage, Defense and TotalHealth describe the active tank alone
// and keep their old values when no entry matches it. A default of 30 with a bonus of 5 gives 35;
// health takes no bonus.
void userdata::SetBonusValues() {
    for (std::size_t i = 0; i < Tanks.size(); ++i) {
        const int t = static_cast<int>(i);
        if (TankScript* tank = tankScriptOf(Tanks[i])) {
            tank->tankSpeed =
                static_cast<float>(entry(TankSpeedDefault, t) + entry(SpeedBonus, SpeedBonusLevel));
        }
        // Without the first test an empty entry would equal an unset activeTank and overwrite the
        // totals.
        if (Tanks[i] && Tanks[i] == activeTank) {
            Damage = entry(TankAttackDefault, t) + entry(AttackBonus, AttackBonusLevel);
            Defense = entry(TankDefenseDefault, t) + entry(DefenseBonus, DefenseBonusLevel);
            TotalHealth = entry(TankHealthDefault, t);
        }
    }
}

void userdata::TankRealoaded() {
    // loadProfile does not clamp tankLevel, so a stored number outside the list is stopped here
    // and the previous tank stays active.
    if (tankLevel < 0 || static_cast<std::size_t>(tankLevel) >= Tanks.size()) return;
    activeTank = Tanks[tankLevel];
    SetBonusValues();
    // A button whose panel was hidden while held may never have been let go: every entry starts
    // with the tank standing still and its turret and cannon at rest.
    if (TankScript* tank = tankScriptOf(activeTank)) tank->clearHoldFlags();
    if (CamScript) CamScript->RunTank = activeTank;
    if (ControllerScript) {
        ControllerScript->activeTank = Tanks[tankLevel];
        ControllerScript->ClearHoldFlags();
    }
    if (Reload) {
        Reload->TankLoad = false;
        Reload->JetLoad = true;
    }
}

// bonusLevel refers to the profile's own member, so SetBonusValues and SaveProgress already see
// the raised level. With 250 money at level 0 and prices[0] at 100, the player ends at level 1
// with 150. A refusal returns false before anything is changed.
bool userdata::buyBonus(int& bonusLevel, const std::vector<int>& prices) {
    // The garage takes no purchase while a loading sequence runs.
    if (StartController && StartController->InSequence()) return false;
    if (bonusLevel > kMaxBonusLevel - 1 || bonusLevel < 0) return false;
    if (static_cast<std::size_t>(bonusLevel) >= prices.size()) return false;
    const int price = prices[bonusLevel];
    if (money - price < 0) return false;
    money -= price;
    bonusLevel = tb::saturatingAdd(bonusLevel, 1);
    SetBonusValues();
    SaveProgress();
    return true;
}

void userdata::DamageBonusVoid() {
    buyBonus(AttackBonusLevel, AttackBonusPrice);
}

void userdata::DefenseBonusVoid() {
    buyBonus(DefenseBonusLevel, DefenseBonusPrice);
}

void userdata::TankSpeedBonusVoid() {
    buyBonus(SpeedBonusLevel, SpeedBonusPrice);
}

// This level changes no tank value; it takes effect in SendMoney, which adds the bonus to each
// payment.
void userdata::MoneyBonusVoid() {
    buyBonus(MoneyBonusLevel, MoneyBonusPrice);
}

PlayFlow* userdata::playFlow() const {
    return StartController.get();
}

// The bonus is a flat amount per call: 100 sent with a bonus of 20 adds 120. Both sums saturate,
// so a balance near the top of int stays there instead of wrapping negative.
void userdata::SendMoney(int sendMoney) {
    money =
        tb::saturatingAdd(money, tb::saturatingAdd(sendMoney, entry(MoneyBonus, MoneyBonusLevel)));
    if (TankScript* tank = tankScriptOf(activeTank)) tank->moneyAnim();
}

void userdata::SaveProgress() {
    // Before the load the profile holds authored values, not the player's: saving them would
    // wipe the stored progress.
    if (!loaded_) return;
    if (auto* preferences = scene().system<tb::Preferences>()) {
        saveProgress(preferences->store(), *this);
    }
}

}  // namespace game
