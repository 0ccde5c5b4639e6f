#include "game/enemies/GunScript.hpp"

#include "engine/core/scene.hpp"
#include "game/enemies/BulletScript.hpp"
#include "game/enemies/switchedOffTemplate.hpp"
#include "game/enemies/towerData.hpp"

namespace game {

void GunScript::describe(tb::ClassBuilder<GunScript>& b) {
    b.field("BulletL", &GunScript::BulletL)
        .field("BulletR", &GunScript::BulletR)
        .field("left", &GunScript::left)
        .field("right", &GunScript::right)
        .field("data", &GunScript::data)
        .field("decalObject", &GunScript::decalObject)
        .check(&GunScript::check);
}

std::vector<std::string> GunScript::check() const {
    std::vector<std::string> problems;
    reportSwitchedOnTemplate(problems, "BulletL", BulletL);
    reportSwitchedOnTemplate(problems, "BulletR", BulletR);
    return problems;
}

void GunScript::attack(int damage, float bulletSpeed) {
    if (left && BulletL) fireBarrel(*BulletL, damage, bulletSpeed);
    if (right && BulletR) fireBarrel(*BulletR, damage, bulletSpeed);
}

void GunScript::fireBarrel(const tb::SceneObject& bulletTemplate, int damage, float bulletSpeed) {
    // The copy comes under the gun with the template's local placement, still switched off.
    tb::SceneObject& bullet = scene().instantiate(bulletTemplate, &object());
    if (auto* script = bullet.getComponent<BulletScript>()) {
        script->decalObject = decalObject;
        script->damage = damage;
        script->bulletSpeed = bulletSpeed;
    }
    bullet.setActive(true);
}

}  // namespace game
