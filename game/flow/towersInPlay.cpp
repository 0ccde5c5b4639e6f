/*
 * Finds the towers of a level's live map copy by going from the flow controller's level entry to
 * the copy and its MapScript, and gives an empty list when a link is missing.
 */
#include "game/flow/towersInPlay.hpp"

#include "game/flow/LevelData.hpp"
#include "game/flow/MapScript.hpp"
#include "game/flow/StartControllerScript.hpp"

namespace game {

std::vector<TowerScript*> towersInPlay(const StartControllerScript& flow, int level) {
    std::vector<TowerScript*> towers;
    towersInPlay(flow, level, towers);
    return towers;
}

void towersInPlay(const StartControllerScript& flow, int level, std::vector<TowerScript*>& towers) {
    towers.clear();
    if (level < 0 || static_cast<std::size_t>(level) >= flow.Levels.size()) return;
    const LevelData* entry = flow.Levels[level].get();
    // A copy already marked for removal counts as gone, even while the entry still refers to it.
    if (!entry || !entry->CloneMap || entry->CloneMap->removalPending()) return;
    const MapScript* map = entry->CloneMap->getComponent<MapScript>();
    if (!map) return;
    const std::vector<TowerScript*>& inPlay = map->slotTowers();
    towers.assign(inPlay.begin(), inPlay.end());
}

}  // namespace game
