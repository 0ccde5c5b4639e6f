/*
 * Each frame the row fetches the profile through the select panel, turns the level and table of
 * its bonus into two short texts, and writes them to whichever labels are set. textsFor does the
 * choosing and the formatting without touching the row, and returns nothing when the level or the
 * table cannot be used; the tick then leaves the labels alone. Awake only warns about an unknown
 * bonus name, since the row would otherwise stay blank without a word.
 */
#include "game/ui/UpgradeRow.hpp"

#include <cstdlib>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "game/flow/userdata.hpp"
#include "game/ui/SelectPanelScript.hpp"

namespace game {

namespace {

constexpr int kLevels = 9;

// A table can hold fewer entries than there are levels, so an index outside it gives null in place
// of a read past the end.
const int* entry(const std::vector<int>& table, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < table.size() ? &table[i] : nullptr;
}

// Speed units as km/h to a tenth ("0.4", "1"): one unit is less than one whole km/h, so the
// whole numbers of the detail view would often show a gain of nothing.
std::string kmhTenths(long long units) {
    // One unit is 0.36 km/h, or 3.6 tenths; the 5 added before the division rounds to the nearest
    // tenth. So 1 unit gives 41 / 10 = 4, "+0.4", and 3 units give 113 / 10 = 11, "+1.1".
    const long long tenths = (std::llabs(units) * 36 + 5) / 10;
    std::string text = (units < 0 ? "-" : "+") + std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
    return text;
}

// A gain with its sign: "+5", "-2" (a table authored to go down says so).
std::string signedGain(long long gain) {
    // to_string writes the minus itself, so only the plus is added here; a gain of zero reads
    // "+0".
    return (gain < 0 ? "" : "+") + std::to_string(gain);
}

bool known(std::string_view bonus) {
    return bonus == "attack" || bonus == "defence" || bonus == "speed" || bonus == "money";
}

}  // namespace

void UpgradeRow::describe(tb::ClassBuilder<UpgradeRow>& b) {
    b.field("bonus", &UpgradeRow::bonus)
        .field("LevelText", &UpgradeRow::LevelText)
        .field("NextText", &UpgradeRow::NextText);
}

void UpgradeRow::Awake() {
    if (!known(bonus)) {
        tb::log::warning("UpgradeRow on " + object().name() + ": unknown bonus \"" + bonus +
                         "\" (attack, defence, speed or money); the row shows no level");
    }
}

std::optional<UpgradeRow::Texts> UpgradeRow::textsFor(const userdata& p, std::string_view bonus) {
    int level = 0;
    const std::vector<int>* table = nullptr;
    if (bonus == "attack") {
        level = p.AttackBonusLevel;
        table = &p.AttackBonus;
    } else if (bonus == "defence") {
        level = p.DefenseBonusLevel;
        table = &p.DefenseBonus;
    } else if (bonus == "speed") {
        level = p.SpeedBonusLevel;
        table = &p.SpeedBonus;
    } else if (bonus == "money") {
        level = p.MoneyBonusLevel;
        table = &p.MoneyBonus;
    } else {
        return std::nullopt;
    }
    if (level < 0 || level > kLevels) return std::nullopt;
    Texts texts{std::to_string(level) + "/" + std::to_string(kLevels), {}};
    // The last level has no entry after it, so this must return before the look-up, which would
    // otherwise fail and hide the "9/9" as well.
    if (level == kLevels) return texts;
    const int* now = entry(*table, level);
    const int* next = entry(*table, level + 1);
    if (!now || !next) return std::nullopt;
    if (bonus == "speed") {
        // One side is widened before the subtraction, so the difference of two ints cannot
        // overflow.
        texts.next = kmhTenths(static_cast<long long>(*next) - *now) + " km/h";
    } else if (bonus == "money") {
        texts.next = signedGain(static_cast<long long>(*next) - *now) + " per tower";
    } else {
        texts.next = signedGain(static_cast<long long>(*next) - *now) + " " + std::string(bonus);
    }
    return texts;
}

void UpgradeRow::frameTick(float /*dt*/) {
    const userdata* profile = SelectPanelScript::profileOf(object());
    if (!profile) return;
    if (const std::optional<Texts> texts = textsFor(*profile, bonus)) {
        if (LevelText) LevelText->text = texts->level;
        if (NextText) NextText->text = texts->next;
    }
}

}  // namespace game
