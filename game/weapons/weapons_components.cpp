#include "game/weapons/weapons_components.hpp"

#include "engine/core/reflection.hpp"

namespace game {

void registerWeaponComponents() {}

}  // namespace game
