/*
 * Saves the game over and over with values computed from a generation number and each key's
 * position, and reads a store back to tell whether its keys all belong to one generation.
 * runProgressSaver asks storedGeneration where to go on, then each round fills the scene, pauses
 * it to save and reports the number. Writer and reader share the order of kNumberKeys, so the two
 * sides must change together.
 */
#include "tests/reliability/crash_saves/progress_saver.hpp"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "game/flow/saved_progress.hpp"
#include "tests/game/support/flow_fixtures.hpp"

namespace reliability {
namespace {
namespace keys = game::progress_keys;

// The whole-number keys in the order the game writes them; the flags follow apart, since a flag
// can only tell an odd generation from an even one.
constexpr std::array<std::string_view, 11> kNumberKeys = {
    keys::AttackBonusLevel, keys::DefenseBonusLevel, keys::SpeedBonusLevel, keys::MoneyBonusLevel,
    keys::UserMoney,        keys::TankLevel,         keys::BombCount,       keys::TankHealth[0],
    keys::TankHealth[1],    keys::TankHealth[2],     keys::MapLevel,
};
// Must stay above the highest key index, now 10, so that dividing by it gives the generation back:
// generation 5 writes 80 for key 0 and 90 for key 10, and both divide to 5.
constexpr int kKeySlots = 16;

int numberFor(int generation, std::size_t key) {
    return generation * kKeySlots + static_cast<int>(key);
}

bool flagFor(int generation, std::size_t flag) {
    return (generation + static_cast<int>(flag)) % 2 == 1;
}

void setGeneration(game::testing::FlowSceneView& game, int generation) {
    game::userdata& profile = game.profile();
    // The fields follow kNumberKeys: seven from the profile, three tanks, then the level. One out
    // of place would carry another key's number, and storedGeneration would call a whole save
    // broken.
    int* const profileNumbers[] = {&profile.AttackBonusLevel,
                                   &profile.DefenseBonusLevel,
                                   &profile.SpeedBonusLevel,
                                   &profile.MoneyBonusLevel,
                                   &profile.money,
                                   &profile.tankLevel,
                                   &profile.bombCount};
    std::size_t key = 0;
    for (int* field : profileNumbers)
        *field = numberFor(generation, key++);
    for (int tank = 0; tank < 3; ++tank)
        game.tank(tank).TankHealth = numberFor(generation, key++);
    profile.level = numberFor(generation, key++);
    profile.lockMaps = flagFor(generation, 0);
    game::SelectPanelScript& garage = game.garage();
    garage.tank1 = flagFor(generation, 1);
    garage.tank2 = flagFor(generation, 2);
    garage.tank3 = flagFor(generation, 3);
}

}  // namespace

int runProgressSaver(const std::filesystem::path& storeFile, int reportFd, int saves) {
    tb::log::setQuiet(true);
    game::testing::GameWorld world;
    world.store() = tb::PreferenceStore::open(storeFile);
    const StoredGeneration start = storedGeneration(world.store());
    if (!start.problem.empty()) {
        std::fprintf(stderr, "progress saver: the store holds %s\n", start.problem.c_str());
        return 3;
    }
    game::testing::FlowSceneView game(world);
    if (const std::string errors = game.boot(); !errors.empty()) {
        std::fprintf(stderr, "progress saver: the flow test scene does not load:\n%s",
                     errors.c_str());
        return 4;
    }
    // With generation 7 in the store and saves at 3, this makes 8, 9 and 10.
    for (int generation = start.generation + 1;
         saves == 0 || generation <= start.generation + saves; ++generation) {
        setGeneration(game, generation);
        world.scene().broadcastPause(true);
        // Reported only after the save, so a kill in between leaves the store one generation ahead
        // of the last report, which killRepeatedly accepts.
        if (reportFd >= 0 && write(reportFd, &generation, sizeof generation) != sizeof generation)
            return 5;
        world.scene().broadcastPause(false);
        game.ticks(1);
    }
    return 0;
}

StoredGeneration storedGeneration(const tb::PreferenceStore& store) {
    const bool empty = !store.hasKey(kNumberKeys[0]);
    // The first key sets what the others are held to: 96 means generation 6, so key 4 must hold
    // 100, and an 84 left from generation 5 is a problem.
    const int generation = store.getInt(kNumberKeys[0]) / kKeySlots;
    const std::array<std::string_view, 4> flagKeys = {keys::lockMaps, keys::TankOwned[0],
                                                      keys::TankOwned[1], keys::TankOwned[2]};
    std::string problem;
    // A missing key reads as -1, which no generation from 0 up produces, so it fails like a wrong
    // value.
    const auto check = [&](std::string_view key, int expected) {
        if (empty && store.hasKey(key)) {
            problem += " '" + std::string(key) + "' is there without the rest;";
        } else if (!empty && store.getInt(key, -1) != expected) {
            problem += " '" + std::string(key) + "' is " +
                       (store.hasKey(key) ? std::to_string(store.getInt(key)) : "missing") +
                       ", not " + std::to_string(expected) + ";";
        }
    };
    for (std::size_t key = 0; key < kNumberKeys.size(); ++key)
        check(kNumberKeys[key], numberFor(generation, key));
    for (std::size_t flag = 0; flag < flagKeys.size(); ++flag)
        check(flagKeys[flag], flagFor(generation, flag) ? 1 : 0);
    if (!problem.empty())
        problem = "not one generation (generation " + std::to_string(generation) + "):" + problem;
    return {empty ? 0 : generation, problem};
}

}  // namespace reliability
