#include "game/flow/saved_progress.hpp"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "game/flow/userdata.hpp"
#include "game/vehicles/TankScript.hpp"

namespace game {

namespace {

namespace keys = progress_keys;

constexpr int kFirstRunMoney = 250;

// Whether the store holds the key at all: a row whose value cannot be read still counts.
bool stored(const tb::PreferenceStore& store, std::string_view key) {
    return store.hasKey(key) || store.unreadable(key);
}

// A stored number as the profile takes it: an absent key reads as 0, the store's answer; a
// value that cannot be read takes its first-run value alone (the store has named it in the log).
int readNumber(const tb::PreferenceStore& store, std::string_view key, int firstRun) {
    return store.unreadable(key) ? firstRun : store.getInt(key);
}

// Reads a key and brings it into [low, high], logging the key when it had to be changed.
int readClamped(const tb::PreferenceStore& store, std::string_view key, int low, int high,
                int firstRun) {
    const int stored = readNumber(store, key, firstRun);
    const int value = std::clamp(stored, low, std::max(low, high));
    if (value != stored) {
        tb::log::warning("saved progress: \"" + std::string(key) + "\" was " +
                         std::to_string(stored) + ", out of " + std::to_string(low) + ".." +
                         std::to_string(std::max(low, high)) + "; loaded as " +
                         std::to_string(value));
    }
    return value;
}

// The highest level a bonus may load at: its tables must hold that level's bonus and, below
// the cap, the price of the next level.
int highestBonusLevel(const std::vector<int>& bonus, const std::vector<int>& prices) {
    const int byBonus = static_cast<int>(bonus.size()) - 1;
    const int byPrice = static_cast<int>(prices.size());
    return std::max(0, std::min({userdata::kMaxBonusLevel, byBonus, byPrice}));
}

int fullHealth(const userdata& profile, std::size_t tank) {
    return tank < profile.TankHealthDefault.size() ? profile.TankHealthDefault[tank] : 0;
}

// 0 and 1 are the only values a flag is stored as; anything else (or a value that cannot be
// read) leaves it as authored.
std::optional<bool> readFlag(const tb::PreferenceStore& store, std::string_view key) {
    if (!store.hasKey(key)) return std::nullopt;
    switch (store.getInt(key)) {
        case 0:
            return false;
        case 1:
            return true;
        default:
            return std::nullopt;
    }
}

// The last gate leaves map level 3 together with free map choice. Without it a finished
// campaign would show no map button, and Play would find no map past the last.
void mendFinishedCampaign(userdata& profile) {
    if (profile.level < kMaxStoredMapLevel || profile.lockMaps) return;
    profile.lockMaps = true;
    tb::log::warning("saved progress: \"" + std::string(keys::MapLevel) + "\" is " +
                     std::to_string(profile.level) +
                     " (every map finished) with maps locked; loaded as a finished campaign, "
                     "with free map choice");
}

}  // namespace

void setFirstRunValues(userdata& profile) {
    profile.AttackBonusLevel = 0;
    profile.DefenseBonusLevel = 0;
    profile.SpeedBonusLevel = 0;
    profile.MoneyBonusLevel = 0;
    profile.money = kFirstRunMoney;
    profile.tankLevel = 0;
    profile.bombCount = 0;
    profile.lockMaps = false;
    profile.level = 0;
}

void loadProfile(userdata& profile, const tb::PreferenceStore& store) {
    if (!stored(store, keys::AttackBonusLevel)) {
        setFirstRunValues(profile);
        return;
    }
    profile.AttackBonusLevel =
        readClamped(store, keys::AttackBonusLevel, 0,
                    highestBonusLevel(profile.AttackBonus, profile.AttackBonusPrice), 0);
    profile.DefenseBonusLevel =
        readClamped(store, keys::DefenseBonusLevel, 0,
                    highestBonusLevel(profile.DefenseBonus, profile.DefenseBonusPrice), 0);
    profile.SpeedBonusLevel =
        readClamped(store, keys::SpeedBonusLevel, 0,
                    highestBonusLevel(profile.SpeedBonus, profile.SpeedBonusPrice), 0);
    profile.MoneyBonusLevel =
        readClamped(store, keys::MoneyBonusLevel, 0,
                    highestBonusLevel(profile.MoneyBonus, profile.MoneyBonusPrice), 0);
    profile.money = readClamped(store, keys::UserMoney, 0, INT_MAX, kFirstRunMoney);
    // Read as it always was; the garage's carousel selects the first tank right after.
    profile.tankLevel = readNumber(store, keys::TankLevel, 0);
    profile.bombCount = readClamped(store, keys::BombCount, 0, INT_MAX, 0);
    // An absent key reads as 0 like the others; only a value stored as neither 0 nor 1 (or one
    // that cannot be read) keeps the authored flag.
    if (!stored(store, keys::lockMaps)) {
        profile.lockMaps = false;
    } else if (const std::optional<bool> locked = readFlag(store, keys::lockMaps)) {
        profile.lockMaps = *locked;
    }
    profile.level = readClamped(store, keys::MapLevel, 0, kMaxStoredMapLevel, 0);
    mendFinishedCampaign(profile);
}

std::array<SavedTank, 3> readSavedTanks(const tb::PreferenceStore& store, const userdata& profile) {
    std::array<SavedTank, 3> tanks;
    const bool healthsStored = stored(store, keys::TankHealth[0]);
    for (std::size_t i = 0; i < tanks.size(); ++i) {
        if (healthsStored) {
            const int full = fullHealth(profile, i);
            tanks[i].health = readClamped(store, keys::TankHealth[i], 0, full, full);
        }
        tanks[i].owned = readFlag(store, keys::TankOwned[i]);
    }
    return tanks;
}

tb::Result<void> saveProgress(tb::PreferenceStore& store, const userdata& profile) {
    std::array<const TankScript*, 3> tanks{};
    for (std::size_t i = 0; i < tanks.size(); ++i) {
        tanks[i] = i < profile.Tanks.size() && profile.Tanks[i]
                       ? profile.Tanks[i]->getComponent<TankScript>()
                       : nullptr;
        if (!tanks[i]) {
            std::string error = "saved progress: not saved, the profile has no tank " +
                                std::to_string(i + 1) + " with a TankScript";
            tb::log::error(error);
            return tb::fail(std::move(error));
        }
    }
    std::vector<tb::PreferenceEntry> entries = {
        {keys::AttackBonusLevel, profile.AttackBonusLevel},
        {keys::DefenseBonusLevel, profile.DefenseBonusLevel},
        {keys::SpeedBonusLevel, profile.SpeedBonusLevel},
        {keys::MoneyBonusLevel, profile.MoneyBonusLevel},
        {keys::UserMoney, profile.money},
        {keys::TankLevel, profile.tankLevel},
        {keys::BombCount, profile.bombCount},
        {keys::TankHealth[0], tanks[0]->TankHealth},
        {keys::TankHealth[1], tanks[1]->TankHealth},
        {keys::TankHealth[2], tanks[2]->TankHealth},
        {keys::MapLevel, profile.level},
        {keys::lockMaps, profile.lockMaps ? 1 : 0},
    };
    if (const GaragePanel* garage = profile.selectPanel.get()) {
        const std::array<bool, 3> owned = garage->ownedTanks();
        for (std::size_t i = 0; i < owned.size(); ++i)
            entries.push_back({keys::TankOwned[i], owned[i] ? 1 : 0});
    }
    return store.writeAll(entries);
}

}  // namespace game
