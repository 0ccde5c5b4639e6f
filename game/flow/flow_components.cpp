#include "game/flow/flow_components.hpp"

#include "engine/core/reflection.hpp"

namespace game {

void registerFlowComponents() {}

}  // namespace game
