/*
 * Adds the flow scripts to the shared component registry, each under a string equal to its class
 * name, so that code looking a component up by name finds them once registerFlowComponents has
 * run.
 */
#include "game/flow/flow_components.hpp"

#include "engine/core/reflection.hpp"
#include "game/flow/LevelData.hpp"
#include "game/flow/MapLastGate.hpp"
#include "game/flow/MapScript.hpp"
#include "game/flow/SaveController.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/userdata.hpp"

namespace game {

void registerFlowComponents() {
    auto& registry = tb::ComponentRegistry::instance();
    registry.add<userdata>("userdata");
    registry.add<SaveController>("SaveController");
    registry.add<StartControllerScript>("StartControllerScript");
    registry.add<LevelData>("LevelData");
    registry.add<MapScript>("MapScript");
    registry.add<MapLastGate>("MapLastGate");
}

}  // namespace game
