#pragma once
// The towers of the map copy in play: those of the current level's live copy, in slot order.
// Empty when no copy is in play (in the garage, during the return after a finish).
#include <vector>

namespace game {

class StartControllerScript;
class TowerScript;

std::vector<TowerScript*> towersInPlay(const StartControllerScript& flow, int level);
// The same into `towers`, whose storage is kept: for a watcher that asks every frame.
void towersInPlay(const StartControllerScript& flow, int level, std::vector<TowerScript*>& towers);

}  // namespace game
