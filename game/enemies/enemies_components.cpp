#include "game/enemies/enemies_components.hpp"

#include "engine/core/reflection.hpp"

namespace game {

void registerEnemyComponents() {}

}  // namespace game
