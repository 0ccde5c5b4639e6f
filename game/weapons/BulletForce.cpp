#include "game/weapons/BulletForce.hpp"

#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/terrain_collider.hpp"
#include "game/enemies/TowerScript.hpp"
#include "game/shared/copyInactive.hpp"
#include "game/shared/soundCall.hpp"
#include "game/weapons/JetBomb.hpp"
#include "game/weapons/munitionLifetime.hpp"

namespace game {

void BulletForce::describe(tb::ClassBuilder<BulletForce>& b) {
    b.field("Explosion", &BulletForce::Explosion).field("data", &BulletForce::data);
    b.method("DestroyBullet", &BulletForce::DestroyBullet);
}

void BulletForce::OnEnable() {
    // Level under the barrel, the shell points exactly where the barrel points; it keeps that
    // direction once it flies on its own.
    transform().setLocalEulerAngles(tb::Vec3(0.0f));
    transform().setParent(nullptr, true);
    // Swept every step, so even a shell at full speed stops at the first wall in its path.
    if (auto* body = object().getComponent<tb::RigidBody>()) {
        body->setCollisionDetection(tb::CollisionDetection::Continuous);
    }
    startRoutine(BulletAttack());
    schedule("DestroyBullet", kMunitionLifetime);
}

tb::TimedRoutine BulletForce::BulletAttack() {
    if (auto* body = object().getComponent<tb::RigidBody>()) {
        body->addForce(transform().forward() * kLaunchForce, tb::ForceMode::Force);
    }
    co_await tb::NextFrame{};
}

void BulletForce::physicsTick(float /*step*/) {
    if (belowMap(object())) DestroyBullet();
}

void BulletForce::triggerEnter(tb::Collider& other) {
    tb::SceneObject& hit = other.object();
    if (hit.tag().find("Object") != std::string::npos) TriggerCall(hit);
}

void BulletForce::collisionEnter(const tb::Collision& collision) {
    if (collision.object && collision.object->getComponent<tb::TerrainCollider>()) {
        TriggerCall(*collision.object);
    }
}

void BulletForce::TriggerCall(tb::SceneObject& trigger) {
    if (detonated_) return;
    detonated_.set();
    if (Explosion) {
        tb::SceneObject& effect = copyInactive(scene(), *Explosion);
        effect.transform().setLocalScale(tb::Vec3(1.0f));
        effect.transform().setPosition(transform().position());
        if (auto* impact = effect.getComponent<JetBomb>())
            impact->forwardVector = transform().forward();
        effect.setActive(true);
    }
    soundCall::play(scene(), Sound::tankBombSound);
    // A tower is an "Object" holder with the tower itself on its first child.
    if (data && trigger.childCount() > 0) {
        if (auto* tower = trigger.child(0).getComponent<TowerScript>())
            tower->TakeDamage(data->tankDamage());
    }
    DestroyBullet();
}

void BulletForce::DestroyBullet() {
    scene().destroy(object());
}

}  // namespace game
