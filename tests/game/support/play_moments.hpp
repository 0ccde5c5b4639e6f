#pragma once
// Moments of play set up directly on the game's own scene, once a level is in play: the tank
// put down in front of a tower, and a map cleared with the tank driven into its last gate.
#include <vector>

#include "engine/core/scene.hpp"
#include "game/enemies/TowerScript.hpp"

namespace game::testing {

// The towers of the map copy in play, in slot order.
std::vector<TowerScript*> towersInPlay(tb::Scene& scene);
// Puts the tank on the ground `distance` units short of the tower along its own heading.
void faceTower(tb::Scene& scene, const TowerScript& tower, float distance);
// Destroys every tower of the map in play (the map counts them at its next physics tick).
void destroyTowers(tb::Scene& scene);
// Moves the tank into the last gate of the map in play; physics reports it at its next step.
void enterGate(tb::Scene& scene);

}  // namespace game::testing
