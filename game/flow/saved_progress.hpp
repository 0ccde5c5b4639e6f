#pragma once
// The stored format of the player's progress: twelve whole numbers under fixed keys, plus the
// three tank ownership flags. This is the one place that knows the keys. Loading clamps every
// value into the range the tables allow and logs one line per key it had to change.
#include <array>
#include <optional>
#include <string_view>

#include "engine/platform/preference_store.hpp"

namespace game {

class userdata;

namespace progress_keys {
inline constexpr std::string_view AttackBonusLevel = "AttackBonusLevel";
inline constexpr std::string_view DefenseBonusLevel = "DefenseBonusLevel";
inline constexpr std::string_view SpeedBonusLevel = "SpeedBonusLevel";
inline constexpr std::string_view MoneyBonusLevel = "MoneyBonusLevel";
inline constexpr std::string_view UserMoney = "UserMoney";
inline constexpr std::string_view TankLevel = "TankLevel";
inline constexpr std::string_view BombCount = "BombCount";
inline constexpr std::array<std::string_view, 3> TankHealth = {"Tank1Health", "Tank2Health",
                                                               "Tank3Health"};
inline constexpr std::string_view MapLevel = "MapLevel";
inline constexpr std::string_view lockMaps = "lockMaps";
inline constexpr std::array<std::string_view, 3> TankOwned = {"Tank1Owned", "Tank2Owned",
                                                              "Tank3Owned"};
}  // namespace progress_keys

// The highest map level a store may hold: one past the last map, after the third finish.
inline constexpr int kMaxStoredMapLevel = 3;

// The profile of a new player: no bonus, 250 money, first tank, no bombs, first map, maps locked.
void setFirstRunValues(userdata& profile);

// Reads the profile's part of the store into `profile`: first-run values when the store has no
// "AttackBonusLevel" row, the stored values (clamped) otherwise. A value that cannot be read
// takes its first-run value alone (the store has logged it and kept a copy of the file). A
// finished campaign stored with maps locked loads with free map choice, and says so; the next
// save stores it as finished.
void loadProfile(userdata& profile, const tb::PreferenceStore& store);

// One tank's saved record, as the garage restores it.
struct SavedTank {
    std::optional<int> health;  // clamped into 0..full health; none on a first run
    std::optional<bool> owned;  // none when the store has no ownership key (or not 0/1)
};

// The three tanks' saved health and ownership, in tank order. Full health is the profile's
// TankHealthDefault of each tank.
std::array<SavedTank, 3> readSavedTanks(const tb::PreferenceStore& store, const userdata& profile);

// Writes the twelve keys in their fixed order, then the three ownership flags when the garage
// panel is there, as one transaction. Nothing is written when the profile lacks one of its
// three tanks (the save would be incomplete); that is logged. The garage has restored the tanks
// by then: the profile's load runs its activation handler.
tb::Result<void> saveProgress(tb::PreferenceStore& store, const userdata& profile);

}  // namespace game
