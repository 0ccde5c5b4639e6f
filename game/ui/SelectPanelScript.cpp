/*
 * Drives the garage panel from the profile, the carousel position selectTank and three ownership
 * flags. Activation restores the saved tanks once, then TankSelect shows one model, fills its
 * details and chooses between Play and Buy. Purchases and repairs take money from the profile,
 * change the tank's state and then save. Prices, colours and pressable buttons are not updated by
 * those handlers: physicsTick works them out afresh from the profile on each step, and a running
 * loading sequence then overrides the result by locking the controls.
 */
#include "game/ui/SelectPanelScript.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/platform/preferences.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/saved_progress.hpp"
#include "game/flow/userdata.hpp"
#include "game/ui/garage_numbers.hpp"
#include "game/vehicles/TankScript.hpp"

namespace game {

namespace {

constexpr tb::Color kAffordable{0, 1, 0, 1};
constexpr tb::Color kTooDear{1, 0, 0, 1};
// A bonus row looks up its price at its own current level, so levels 0 to 8 use table entries 0 to
// 8. Level 9 needs no entry, as the row then reads MAX.
constexpr int kLastPricedBonusLevel = 8;
constexpr int kMaxBonusLevel = 9;

// Table entry t, or none past either end: a short authored table leaves its label as it was
// (the profile's load-time check has already named the table).
const int* entry(const std::vector<int>& table, int t) {
    // The pointer leads into the table itself, so use it at once and do not keep it past a change
    // to the vector.
    return t >= 0 && static_cast<std::size_t>(t) < table.size() ? &table[t] : nullptr;
}

// Finds the tank that is played, from the profile's list, not the garage's display model of the
// same index. The result can be null for a bad index, an empty reference or an object without the
// script, so callers test it before use.
TankScript* playableTank(const userdata& profile, int t) {
    if (t < 0 || static_cast<std::size_t>(t) >= profile.Tanks.size()) return nullptr;
    const tb::Ref<tb::SceneObject>& tank = profile.Tanks[t];
    return tank ? tank->getComponent<TankScript>() : nullptr;
}

void setText(const tb::Ref<tb::UiText>& label, std::string text) {
    if (label) label->text = std::move(text);
}

void setActive(const tb::Ref<tb::SceneObject>& o, bool active) {
    if (o) o->setActive(active);
}

// Shows or hides the whole button object; setInteractable below leaves it in sight and only
// decides whether it takes a press.
void setButtonActive(const tb::Ref<tb::UiButton>& button, bool active) {
    if (button) button->object().setActive(active);
}

void setInteractable(const tb::Ref<tb::UiButton>& button, bool interactable) {
    if (button) button->interactable = interactable;
}

// The button's first child serves as its selection marker, so the order of children in the scene
// matters. A button without children is left alone.
void setMarker(const tb::Ref<tb::SceneObject>& mapButton, bool selected) {
    if (mapButton && mapButton->childCount() > 0) mapButton->child(0).setActive(selected);
}

}  // namespace

void SelectPanelScript::describe(tb::ClassBuilder<SelectPanelScript>& b) {
    // The ownership flags registered here are the starting state; RestoreSavedTanks replaces one
    // only where the store holds a value for it.
    b.field("data", &SelectPanelScript::data)
        .field("MapButton1", &SelectPanelScript::MapButton1)
        .field("MapButton2", &SelectPanelScript::MapButton2)
        .field("MapButton3", &SelectPanelScript::MapButton3)
        .field("Tanks", &SelectPanelScript::Tanks)
        .field("SelectLeftButton", &SelectPanelScript::SelectLeftButton)
        .field("SelectRightButton", &SelectPanelScript::SelectRightButton)
        .field("tank1", &SelectPanelScript::tank1)
        .field("tank2", &SelectPanelScript::tank2)
        .field("tank3", &SelectPanelScript::tank3)
        .field("tank1price", &SelectPanelScript::tank1price)
        .field("tank2price", &SelectPanelScript::tank2price)
        .field("tank3price", &SelectPanelScript::tank3price)
        .field("TankRepairPrice1", &SelectPanelScript::TankRepairPrice1)
        .field("TankRepairPrice2", &SelectPanelScript::TankRepairPrice2)
        .field("TankRepairPrice3", &SelectPanelScript::TankRepairPrice3)
        .field("PlayButton", &SelectPanelScript::PlayButton)
        .field("BuyButton", &SelectPanelScript::BuyButton)
        .field("RepairButton", &SelectPanelScript::RepairButton)
        .field("PriceText", &SelectPanelScript::PriceText)
        .field("MoneyText", &SelectPanelScript::MoneyText)
        .field("AttackBonusButton", &SelectPanelScript::AttackBonusButton)
        .field("DefenseBonusButton", &SelectPanelScript::DefenseBonusButton)
        .field("SpeedBonusButton", &SelectPanelScript::SpeedBonusButton)
        .field("MoneyBonusButton", &SelectPanelScript::MoneyBonusButton)
        .field("AttackBonusPriceText", &SelectPanelScript::AttackBonusPriceText)
        .field("DefenseBonusPriceText", &SelectPanelScript::DefenseBonusPriceText)
        .field("SpeedBonusPriceText", &SelectPanelScript::SpeedBonusPriceText)
        .field("MoneyBonusPriceText", &SelectPanelScript::MoneyBonusPriceText)
        .field("DetailNameText", &SelectPanelScript::DetailNameText)
        .field("DetailAttackText", &SelectPanelScript::DetailAttackText)
        .field("DetailDefenseText", &SelectPanelScript::DetailDefenseText)
        .field("DetailHealthText", &SelectPanelScript::DetailHealthText)
        .field("DetailSpeedText", &SelectPanelScript::DetailSpeedText)
        .field("DetailRepairPriceText", &SelectPanelScript::DetailRepairPriceText)
        .method("TankSelect", &SelectPanelScript::TankSelect)
        .method("SelectLeftVoid", &SelectPanelScript::SelectLeftVoid)
        .method("SelectRightVoid", &SelectPanelScript::SelectRightVoid)
        .method("TankDetail", &SelectPanelScript::TankDetail)
        .method("ButtonController", &SelectPanelScript::ButtonController)
        .method("BuyButtonVoid", &SelectPanelScript::BuyButtonVoid)
        .method("TankRepair", &SelectPanelScript::TankRepair)
        .method("SelectMap", &SelectPanelScript::SelectMap);
}

bool SelectPanelScript::owns(int t) const {
    switch (t) {
        case 0:
            return tank1;
        case 1:
            return tank2;
        case 2:
            return tank3;
        default:
            return false;
    }
}

// Changes the flag alone. Saving is left to the caller, so that a restore does not write back and
// a purchase saves once, after the money has changed too.
void SelectPanelScript::setOwned(int t, bool owned) {
    switch (t) {
        case 0:
            tank1 = owned;
            break;
        case 1:
            tank2 = owned;
            break;
        case 2:
            tank3 = owned;
            break;
        default:
            break;
    }
}

int SelectPanelScript::priceOf(int t) const {
    switch (t) {
        case 0:
            return tank1price;
        case 1:
            return tank2price;
        case 2:
            return tank3price;
        default:
            return 0;
    }
}

int SelectPanelScript::repairPriceOf(int t) const {
    switch (t) {
        case 0:
            return TankRepairPrice1;
        case 1:
            return TankRepairPrice2;
        case 2:
            return TankRepairPrice3;
        default:
            return 0;
    }
}

userdata* SelectPanelScript::profileOf(const tb::SceneObject& part) {
    const auto* garage = part.getComponentInParent<SelectPanelScript>();
    return garage ? garage->data.get() : nullptr;
}

// With no profile or no start controller this is false, so the garage then stays usable.
bool SelectPanelScript::inputLocked() const {
    return data && data->StartController && data->StartController->InSequence();
}

void SelectPanelScript::Start() {
    // The carousel starts at the first tank from construction. It is not set back here: a press
    // between the first activation and this first tick would leave the models, the played tank
    // and the position disagreeing.
    RestoreSavedTanks();
    // Takes the tank from the profile, where TankSelect has put the carousel position, so the
    // details match the model on show.
    if (data) TankDetail(data->tankLevel);
}

void SelectPanelScript::OnEnable() {
    // Must come before TankSelect, which reads the ownership flags for the buttons and the tank's
    // health for the details.
    RestoreSavedTanks();
    // The map buttons are shown when lockMaps is true. Each such activation also selects map 0
    // again, whereas the other branch leaves the profile's level as it is.
    if (data && data->lockMaps) {
        setActive(MapButton1, true);
        setActive(MapButton2, true);
        setActive(MapButton3, true);
        SelectMap(0);
    } else {
        setActive(MapButton1, false);
        setActive(MapButton2, false);
        setActive(MapButton3, false);
    }
    TankSelect();
}

void SelectPanelScript::RestoreSavedTanks() {
    // Without a profile the flag stays unset, so a later activation can still do the restore. The
    // same holds for the return below when there is no preference store.
    if (restored_ || !data) return;
    tb::Preferences* preferences = scene().system<tb::Preferences>();
    if (!preferences) {
        tb::log::warning(
            "SelectPanelScript: the scene has no preference store; the tanks keep "
            "their authored state");
        return;
    }
    // Set before the loop, so a tank skipped below for want of a script or a full health is not
    // tried again later.
    restored_ = true;
    const std::array<SavedTank, 3> saved = readSavedTanks(preferences->store(), *data);
    for (int t = 0; t < 3; ++t) {
        // Done before the tank is looked up, so ownership is restored even when the profile has no
        // such tank.
        if (saved[t].owned) setOwned(t, *saved[t].owned);
        TankScript* tank = playableTank(*data, t);
        const int* full = entry(data->TankHealthDefault, t);
        if (!tank || !full) {
            tb::log::warning("SelectPanelScript: the profile has no tank " + std::to_string(t) +
                             " (or no full health for it); its saved health is not restored");
            continue;
        }
        // Full health comes from the profile's table, and only an absent saved value falls back to
        // it. With a full health of 500, a saved 120 gives 120/500, nothing saved gives 500/500,
        // and a saved 0 stays 0, which keeps a destroyed tank destroyed.
        tank->TankTotalHealth = *full;
        tank->TankHealth = saved[t].health.value_or(*full);
    }
}

// Setting all three markers on each call keeps exactly one lit. A number outside 0 to 2 changes
// neither the markers nor the profile's level.
void SelectPanelScript::SelectMap(int mapNumber) {
    if (mapNumber < 0 || mapNumber > 2) return;
    setMarker(MapButton1, mapNumber == 0);
    setMarker(MapButton2, mapNumber == 1);
    setMarker(MapButton3, mapNumber == 2);
    if (data) data->level = mapNumber;
}

// Brings the models, details, buttons and profile into line with selectTank, so call it after
// every change of that position. The details are asked for by index because tankLevel is written
// only after the loop.
void SelectPanelScript::TankSelect() {
    for (std::size_t i = 0; i < Tanks.size(); ++i) {
        const int t = static_cast<int>(i);
        if (t == selectTank) {
            setActive(Tanks[i], true);
            TankDetail(t);
            ButtonController();
        } else {
            setActive(Tanks[i], false);
        }
    }
    // Written for a tank not yet owned as well; ButtonController hides Play in that case.
    if (data) data->tankLevel = selectTank;
}

void SelectPanelScript::SelectLeftVoid() {
    // The carousel stops at its ends and does not wrap round.
    if (inputLocked() || selectTank <= 0) return;
    --selectTank;
    TankSelect();
}

void SelectPanelScript::SelectRightVoid() {
    // The size is cast before 1 is taken off, so an empty list gives -1 and the press is ignored;
    // unsigned arithmetic would wrap to a huge number. With three models, a press at position 2
    // does nothing.
    if (inputLocked() || selectTank >= static_cast<int>(Tanks.size()) - 1) return;
    ++selectTank;
    TankSelect();
}

// Each label is filled on its own: where a table has no entry for the tank, that label keeps its
// earlier text and the others are still updated.
void SelectPanelScript::TankDetail(int tankdata) {
    if (!data) return;
    const userdata& p = *data;
    const int t = tankdata;
    if (t >= 0 && static_cast<std::size_t>(t) < p.tanknames.size()) {
        setText(DetailNameText, p.tanknames[t]);
    }
    // Adds the tank's base value, looked up by tank, to the bonus looked up by level, and gives
    // nothing if either is missing. A base of 40 with bonuses 0, 5, 10 at level 2 gives 50.
    auto withBonus = [](const int* base, const std::vector<int>& bonus, int level) {
        const int* add = entry(bonus, level);
        return base && add ? std::optional<int>(*base + *add) : std::nullopt;
    };
    if (auto attack = withBonus(entry(p.TankAttackDefault, t), p.AttackBonus, p.AttackBonusLevel)) {
        setText(DetailAttackText, std::to_string(*attack));
    }
    if (auto defense =
            withBonus(entry(p.TankDefenseDefault, t), p.DefenseBonus, p.DefenseBonusLevel)) {
        setText(DetailDefenseText, std::to_string(*defense));
    }
    const TankScript* tank = playableTank(p, t);
    // Current health comes from the played tank and full health from the profile's table; no bonus
    // is added to either.
    if (const int* full = entry(p.TankHealthDefault, t); tank && full) {
        setText(DetailHealthText, std::to_string(tank->TankHealth) + "/" + std::to_string(*full));
    }
    if (auto speed = withBonus(entry(p.TankSpeedDefault, t), p.SpeedBonus, p.SpeedBonusLevel)) {
        // The bonus is added in the table's own unit, and only the sum is converted for display.
        setText(DetailSpeedText, std::to_string(speedKmh(*speed)) + "km/h");
    }
    // Sets the text only. Whether the price is seen is decided by refreshTankButtons.
    if (t >= 0 && t <= 2) setText(DetailRepairPriceText, std::to_string(repairPriceOf(t)) + "$");
}

// Chooses which of Play and Buy is visible. Whether the visible one takes a press depends on money
// and health and is settled in refreshTankButtons.
void SelectPanelScript::ButtonController() {
    const int t = selectTank;
    if (t < 0 || t > 2) return;
    if (owns(t)) {
        setButtonActive(PlayButton, true);
        setButtonActive(BuyButton, false);
    } else {
        setButtonActive(PlayButton, false);
        setButtonActive(BuyButton, true);
        setText(PriceText, std::to_string(priceOf(t)));
    }
}

void SelectPanelScript::BuyButtonVoid() {
    const int t = selectTank;
    // Everything is checked again here instead of relying on the button's state, which dates from
    // the last physics step. The exact price is enough: 500 against a price of 500 buys the tank
    // and leaves 0.
    if (!inputLocked() && data && t >= 0 && t <= 2 && !owns(t) && data->money - priceOf(t) >= 0) {
        data->money -= priceOf(t);
        setOwned(t, true);
        // Saved only once the money and the ownership flag have both changed, so the two halves of
        // the purchase go together.
        data->SaveProgress();
    }
    // Runs after a refused press too, where it sets the same buttons again; after a purchase it
    // swaps Buy for Play.
    ButtonController();
}

void SelectPanelScript::TankRepair() {
    if (!data) return;
    const int t = selectTank;
    TankScript* tank = playableTank(*data, t);
    // Only an owned tank that is damaged or destroyed is repaired: the button of another tank
    // may still be pressable from the tank shown before.
    const bool needsRepair =
        tank && owns(t) && tank->TankTotalHealth != 0 && tank->TankHealth != tank->TankTotalHealth;
    // The price is flat: a tank lacking one point of health costs as much to repair as a destroyed
    // one.
    if (!inputLocked() && needsRepair && data->money - repairPriceOf(t) >= 0) {
        data->money -= repairPriceOf(t);
        tank->TankHealth = tank->TankTotalHealth;
        data->SaveProgress();
    }
    // Redraws the health line whether or not a repair was made.
    TankDetail(data->tankLevel);
}

void SelectPanelScript::physicsTick(float /*step*/) {
    if (!data) return;
    // The refreshes must come before the lock, since they switch buttons on by money and health
    // alone and know nothing of a running sequence.
    refreshBonusRows();
    setText(MoneyText, std::to_string(data->money));
    refreshTankButtons();
    const bool locked = inputLocked();
    // While a sequence runs the lock is applied on every step, to undo what the refreshes have
    // just enabled. controlsLocked_ is still true on the first step afterwards, which gives one
    // more call to release the carousel and map buttons.
    if (locked || controlsLocked_) lockControls(locked);
}

// Reads the profile without a check of its own, so call it only where data is known to be set, as
// physicsTick does.
void SelectPanelScript::refreshBonusRows() {
    const userdata& p = *data;
    struct Row {
        int level;
        const std::vector<int>& prices;
        const tb::Ref<tb::UiButton>& button;
        const tb::Ref<tb::UiText>& label;
    };
    // The rows hold references to the profile's tables and this panel's fields, so they must not
    // outlive the call.
    const Row rows[] = {
        {p.AttackBonusLevel, p.AttackBonusPrice, AttackBonusButton, AttackBonusPriceText},
        {p.DefenseBonusLevel, p.DefenseBonusPrice, DefenseBonusButton, DefenseBonusPriceText},
        {p.SpeedBonusLevel, p.SpeedBonusPrice, SpeedBonusButton, SpeedBonusPriceText},
        {p.MoneyBonusLevel, p.MoneyBonusPrice, MoneyBonusButton, MoneyBonusPriceText},
    };
    for (const Row& row : rows) {
        if (row.level == kMaxBonusLevel) {
            setText(row.label, "MAX");
            setButtonActive(row.button, false);
            continue;
        }
        const int* price =
            row.level <= kLastPricedBonusLevel ? entry(row.prices, row.level) : nullptr;
        // A level without a price leaves its row as it last stood.
        if (!price) continue;
        setText(row.label, std::to_string(*price));
        setButtonActive(row.button, true);
        // Money equal to the price counts as enough: with 200 against 200 the label is green and
        // the button takes the press.
        const bool affordable = p.money >= *price;
        setInteractable(row.button, affordable);
        if (row.label) row.label->color = affordable ? kAffordable : kTooDear;
    }
}

void SelectPanelScript::refreshTankButtons() {
    const int t = selectTank;
    if (t < 0 || t > 2) return;
    const int money = data->money;
    // A tank not owned can only be bought, so repair is switched off whatever its health is.
    if (!owns(t)) {
        setInteractable(BuyButton, money >= priceOf(t));
        setInteractable(RepairButton, false);
        showRepairPrice(false);
        return;
    }
    const TankScript* tank = playableTank(*data, t);
    // A missing tank reads as 0 of 0. That matches neither the destroyed nor the damaged case
    // below, so Play stays on and repair off.
    const int h = tank ? tank->TankHealth : 0;
    const int f = tank ? tank->TankTotalHealth : 0;
    // The button stays in sight, dimmed when there is nothing to repair; its price shows only
    // where a repair would be bought.
    showRepairPrice(f != 0 && h != f);
    const bool canRepair = money >= repairPriceOf(t);
    // With a full health of 500, 0 blocks Play until the tank is repaired, 120 allows both Play
    // and repair, and 500 allows Play alone. In the first two cases repair also needs the money
    // for it.
    if (h == 0 && f != 0) {
        setInteractable(PlayButton, false);
        setInteractable(RepairButton, canRepair);
    } else if (h != f && f != 0) {
        setInteractable(PlayButton, true);
        setInteractable(RepairButton, canRepair);
    } else {
        setInteractable(PlayButton, true);
        setInteractable(RepairButton, false);
    }
}

void SelectPanelScript::showRepairPrice(bool shown) {
    if (DetailRepairPriceText) DetailRepairPriceText->object().setActive(shown);
}

// Recording the state here lets physicsTick see that a release is still due.
void SelectPanelScript::lockControls(bool locked) {
    controlsLocked_ = locked;
    if (locked) {
        // The refresh above has just decided these; during a sequence none of them takes a press.
        for (const auto* button : {&PlayButton, &BuyButton, &RepairButton, &AttackBonusButton,
                                   &DefenseBonusButton, &SpeedBonusButton, &MoneyBonusButton}) {
            // These are only ever switched off here; on release, the refresh that ran earlier in
            // the same step has already set those it governs.
            setInteractable(*button, false);
        }
    }
    // The carousel and map buttons are not refreshed otherwise: lock them and give them back.
    for (const auto* button : {&SelectLeftButton, &SelectRightButton}) {
        setInteractable(*button, !locked);
    }
    // Map buttons are held as scene objects, so the button component is looked up on each and may
    // be absent.
    for (const auto* map : {&MapButton1, &MapButton2, &MapButton3}) {
        if (*map) {
            if (auto* button = (*map)->getComponent<tb::UiButton>()) button->interactable = !locked;
        }
    }
}

}  // namespace game
