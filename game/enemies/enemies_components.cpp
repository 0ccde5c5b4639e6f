/*
 * Enters the enemy component types in the engine's one shared registry, each under a string equal
 * to its class name, so renaming a class and renaming its registered string are two separate
 * edits.
 */
#include "game/enemies/enemies_components.hpp"

#include "engine/core/reflection.hpp"
#include "game/enemies/BulletScript.hpp"
#include "game/enemies/CopterScript.hpp"
#include "game/enemies/GunScript.hpp"
#include "game/enemies/TowerScript.hpp"
#include "game/enemies/rotateScript.hpp"
#include "game/enemies/towerData.hpp"

namespace game {

void registerEnemyComponents() {
    auto& registry = tb::ComponentRegistry::instance();
    registry.add<towerData>("towerData");
    registry.add<TowerScript>("TowerScript");
    registry.add<GunScript>("GunScript");
    registry.add<BulletScript>("BulletScript");
    registry.add<rotateScript>("rotateScript");
    registry.add<CopterScript>("CopterScript");
}

}  // namespace game
