#include "game/enemies/GunScript.hpp"

#include "engine/core/scene.hpp"
#include "game/enemies/BulletScript.hpp"
#include "game/enemies/towerData.hpp"
#include "game/shared/copyInactive.hpp"

namespace game {

void GunScript::describe(tb::ClassBuilder<GunScript>& b) {
    b.field("BulletL", &GunScript::BulletL)
        .field("BulletR", &GunScript::BulletR)
        .field("left", &GunScript::left)
        .field("right", &GunScript::right)
        .field("data", &GunScript::data)
        .field("decalObject", &GunScript::decalObject);
}

void GunScript::attack(int damage, float bulletSpeed) {
    if (left && BulletL) fireBarrel(*BulletL, damage, bulletSpeed);
    if (right && BulletR) fireBarrel(*BulletR, damage, bulletSpeed);
}

void GunScript::fireBarrel(const tb::SceneObject& bulletTemplate, int damage, float bulletSpeed) {
    // The copy comes under the gun with the template's local placement, still switched off, so
    // that it is armed before it flies.
    tb::SceneObject& bullet = copyInactive(scene(), bulletTemplate, &object());
    if (auto* script = bullet.getComponent<BulletScript>()) {
        script->decalObject = decalObject;
        script->damage = damage;
        script->bulletSpeed = bulletSpeed;
    }
    bullet.setActive(true);
}

}  // namespace game
