/*
 * Enters the vehicle component types into the shared component registry, pairing each class with a
 * text name. The compiler does not tie the string to the class, so renaming a class leaves its
 * registered name as it was until the string is edited too.
 */
#include "game/vehicles/vehicles_components.hpp"

#include "engine/core/reflection.hpp"
#include "game/vehicles/CameraScript.hpp"
#include "game/vehicles/JetEdgeNotice.hpp"
#include "game/vehicles/JetScript.hpp"
#include "game/vehicles/MoveScript.hpp"
#include "game/vehicles/SimpleJoystick.hpp"
#include "game/vehicles/TankScript.hpp"
#include "game/vehicles/camPointScript.hpp"

namespace game {

void registerVehicleComponents() {
    auto& registry = tb::ComponentRegistry::instance();
    registry.add<TankScript>("TankScript");
    registry.add<MoveScript>("MoveScript");
    registry.add<SimpleJoystick>("SimpleJoystick");
    registry.add<JetScript>("JetScript");
    registry.add<JetEdgeNotice>("JetEdgeNotice");
    registry.add<CameraScript>("CameraScript");
    registry.add<camPointScript>("camPointScript");
}

}  // namespace game
