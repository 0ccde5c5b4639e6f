#include "game/vehicles/vehicles_components.hpp"

#include "engine/core/reflection.hpp"

namespace game {

void registerVehicleComponents() {}

}  // namespace game
