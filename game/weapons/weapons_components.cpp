/*
 * Enters eight weapon component types in the one shared component registry, each under a text
 * name. The name is a string literal apart from the type, so renaming a class does not change the
 * name it is registered under.
 */
#include "game/weapons/weapons_components.hpp"

#include "engine/core/reflection.hpp"
#include "game/weapons/BarrelShake.hpp"
#include "game/weapons/BulletForce.hpp"
#include "game/weapons/FireButtonScript.hpp"
#include "game/weapons/JetBomb.hpp"
#include "game/weapons/JetBullet.hpp"
#include "game/weapons/ReloadScript.hpp"
#include "game/weapons/bulletData.hpp"
#include "game/weapons/decalDestroy.hpp"

namespace game {

void registerWeaponComponents() {
    // The registry is taken by reference; a copy would receive the entries and then be dropped at
    // the end of the function.
    auto& registry = tb::ComponentRegistry::instance();
    registry.add<FireButtonScript>("FireButtonScript");
    registry.add<ReloadScript>("ReloadScript");
    registry.add<BulletForce>("BulletForce");
    registry.add<JetBomb>("JetBomb");
    registry.add<bulletData>("bulletData");
    registry.add<decalDestroy>("decalDestroy");
    registry.add<BarrelShake>("BarrelShake");
    registry.add<JetBullet>("JetBullet");
}

}  // namespace game
