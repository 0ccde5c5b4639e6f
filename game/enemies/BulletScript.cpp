/*
 * Flies a bullet from the moment it is switched on until it strikes or its time runs out.
 * OnEnable() frees it from the gun and starts the timer, frameTick() speeds it up, and
 * collisionEnter() passes a hit on a tank or object to strike(). Both endings meet in
 * bulletDestroy(), with the struck object or with null. The strike flag links them: it stops the
 * push and shuts out further collisions.
 */
#include "game/enemies/BulletScript.hpp"

#include "engine/core/scene.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/shared/copyInactive.hpp"
#include "game/shared/impact_roles.hpp"
#include "game/shared/soundCall.hpp"

namespace game {

namespace {
constexpr float kLifetime = 5.0f;  // seconds a bullet that strikes nothing flies
constexpr float kImpactEffectScale = 0.5f;
constexpr float kAfterEffectScale = 0.2f;
const tb::Vec3 kAfterEffectAngles{90.0f, 0.0f, 0.0f};
}  // namespace

void BulletScript::describe(tb::ClassBuilder<BulletScript>& b) {
    // The timer in OnEnable() names bulletDestroySend by string, so the two spellings must stay
    // the same.
    b.field("attackFx", &BulletScript::attackFx)
        .field("lastFireFx", &BulletScript::lastFireFx)
        .method("bulletDestroySend", &BulletScript::bulletDestroySend);
}

void BulletScript::OnEnable() {
    triggerControl_ = false;
    // The bullet was created under the gun; leaving it with its world placement kept stops the
    // gun's later turning from swinging it along.
    transform().setParent(nullptr, true);
    if (object().childCount() > 0) {
        // The recoil belongs to the gun that fired, not to a bullet in flight.
        if (auto* recoil = object().child(0).getComponent<BarrelRecoil>()) recoil->stopRecoil();
    }
    schedule("bulletDestroySend", kLifetime);
}

void BulletScript::frameTick(float dt) {
    auto* body = object().getComponent<tb::RigidBody>();
    if (!body) return;
    if (!triggerControl_) {
        // A velocity change disregards mass, so bulletSpeed is the speed gained per second: at 60
        // a frame of 0.02 seconds adds 1.2.
        body->addForce(transform().forward() * dt * bulletSpeed, tb::ForceMode::VelocityChange);
    } else {
        body->setConstraints(tb::Constraints::all());
    }
}

void BulletScript::collisionEnter(const tb::Collision& collision) {
    // Only the first strike counts, so touching two colliders deals damage once. Objects with
    // other tags do not end the flight.
    if (triggerControl_ || !collision.object) return;
    tb::SceneObject& other = *collision.object;
    if (other.compareTag("Tank")) {
        strike(other, true);
    } else if (other.compareTag("Object")) {
        strike(other, false);
    }
}

void BulletScript::strike(tb::SceneObject& other, bool dealDamage) {
    // Set before anything else, so that a collision arriving during the effects below is ignored.
    triggerControl_ = true;
    spawnImpactEffect();
    if (dealDamage) damageTank(other);
    soundCall::play(scene(), Sound::gunBombSound);
    bulletDestroy(&other);
}

void BulletScript::spawnImpactEffect() {
    if (!attackFx) return;
    // The copy stays switched off until its scale, decal and position are set, so its components
    // wake with them in place.
    tb::SceneObject& effect = copyInactive(scene(), *attackFx);
    effect.transform().setLocalScale(tb::Vec3(kImpactEffectScale));
    if (auto* impact = effect.getComponent<ImpactDecal>()) impact->setDecal(decalObject);
    effect.transform().setPosition(transform().position());
    effect.setActive(true);
}

void BulletScript::damageTank(tb::SceneObject& other) const {
    // The tank's colliders sit on the tank or on its direct children; nothing deeper counts.
    BulletTarget* tank = other.getComponent<BulletTarget>();
    // The parent is tried only when the struck object has no target of its own; finding neither
    // deals no damage.
    if (!tank && other.parent()) tank = other.parent()->getComponent<BulletTarget>();
    if (tank) tank->TakeADamage(damage);
}

void BulletScript::bulletDestroy(tb::SceneObject* crashObject) {
    // The timer passes null, so a bullet that struck nothing leaves no after-effect.
    if (crashObject && lastFireFx) {
        tb::SceneObject& effect = copyInactive(scene(), *lastFireFx);
        // Placement, scale and angles are set before parenting, so they are not taken in the
        // struck object's space; the parenting then keeps the world placement.
        effect.transform().setPosition(transform().position());
        effect.transform().setLocalScale(tb::Vec3(kAfterEffectScale));
        effect.transform().setLocalEulerAngles(kAfterEffectAngles);
        // As a child the after-effect follows what was struck (a tank driving off with it).
        effect.transform().setParent(&crashObject->transform(), true);
        effect.setActive(true);
    }
    scene().destroy(object());
}

void BulletScript::bulletDestroySend() {
    bulletDestroy(nullptr);
}

}  // namespace game
