#include "game/enemies/TowerScript.hpp"

#include <memory>
#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/enemies/GunScript.hpp"
#include "game/enemies/towerData.hpp"
#include "game/shared/PlayFlow.hpp"
#include "game/shared/PlayerProfile.hpp"
#include "game/shared/WeaponPanel.hpp"

namespace game {

namespace {

constexpr int kDeathImpulses = 5;
constexpr float kRemovalDelay = 10.0f;  // seconds after the last death impulse

// Clears a flag of a component however a routine of it ends: by returning, or by being
// destroyed when its object is switched off or removed.
class ClearOnExit {
public:
    ClearOnExit(bool& flag, const tb::Component& owner)
        : flag_(&flag), ownerAlive_(owner.aliveToken()) {}
    ClearOnExit(const ClearOnExit&) = delete;
    ClearOnExit& operator=(const ClearOnExit&) = delete;
    ~ClearOnExit() {
        if (*ownerAlive_) *flag_ = false;
    }

private:
    bool* flag_;
    std::shared_ptr<bool> ownerAlive_;
};

// How high above the driven vehicle each tank's gun line sits, by tank level.
std::optional<float> aimHeight(int tankLevel) {
    switch (tankLevel) {
        case 0:
            return 1.0f;
        case 1:
            return 0.0f;
        case 2:
            return 2.0f;
        default:
            return std::nullopt;
    }
}

}  // namespace

void TowerScript::describe(tb::ClassBuilder<TowerScript>& b) {
    b.field("activeTower", &TowerScript::activeTower)
        .field("GunParent", &TowerScript::GunParent)
        .field("fireRange", &TowerScript::fireRange)
        .field("obstacleMask", &TowerScript::obstacleMask)
        .field("tankMask", &TowerScript::tankMask)
        .field("fireRate", &TowerScript::fireRate)
        .field("deathFx", &TowerScript::deathFx)
        .field("deathgunFire", &TowerScript::deathgunFire)
        .field("deathExplosion", &TowerScript::deathExplosion)
        .field("deathWreck", &TowerScript::deathWreck)
        .field("GunPulse", &TowerScript::GunPulse)
        .method("SetActiveGun", &TowerScript::SetActiveGun)
        .method("TakeDamage", &TowerScript::TakeDamage);
}

void TowerScript::Start() {
    if (fireScript) tankTarget = fireScript->drivenVehicle();
    if (!data) {
        tb::log::warning("TowerScript on '" + object().name() +
                         "' starts without towerData: the map gave it no statistics");
        return;
    }
    health = data->TotalHealth;
    totalHealth = data->TotalHealth;
}

void TowerScript::frameTick(float dt) {
    run_.fireCooldown -= dt;
    if (!tankTarget) return;
    const tb::Vec3 from = transform().position();
    const tb::Vec3 toTarget = tankTarget->transform().position() - from;
    const float distance = glm::length(toTarget);
    if (distance > fireRange) return;
    auto* physics = scene().system<tb::PhysicsWorld>();
    if (!physics) return;
    // While the gun cools down with no chain to keep going, no answer of the ray would change
    // anything (a clear sight waits for the cooldown, a blocked one clears a chain there is not):
    // the ray is cast only when its answer counts. The world still takes in the frame's changes
    // here, as the ray would have had it do, so the physics that follows is the same.
    if (run_.fireCooldown > 0.0f && !run_.attackStart) {
        physics->takeInChanges();
        return;
    }
    const tb::Vec3 sight = distance > 0.00001f ? toTarget / distance : tb::Vec3(0.0f);
    const auto hit =
        physics->raycast(from, sight, fireRange, tb::LayerMask{obstacleMask.bits | tankMask.bits});
    if (!hit) return;
    if (!tankMask.contains(hit->layer)) {
        run_.attackStart = false;
        return;
    }
    if (run_.fireCooldown > 0.0f) return;
    attackCheck();
    run_.fireCooldown = fireRate;
}

void TowerScript::attackCheck() {
    if (deathBool || !vehicleInAttackDistance()) return;
    // One chain at a time: sight regained while a cycle waits lets that cycle chain on instead
    // of starting a second chain beside it, so the fire rate never multiplies.
    if (run_.attackPending) {
        run_.attackStart = true;
        return;
    }
    startRoutine(StartAttack());
}

void TowerScript::physicsTick(float) {
    if (deathBool || !GunParent || !fireScript) return;
    tb::SceneObject* vehicle = fireScript->drivenVehicle().get();
    const PlayerProfile* profile = fireScript->profile();
    if (!vehicle || !profile) return;
    const auto height = aimHeight(profile->selectedTank());
    if (!height) return;
    const tb::Vec3 up(0.0f, 1.0f, 0.0f);
    const tb::Vec3 aim = vehicle->transform().position() + up * *height;
    tb::Transform& gun = GunParent->transform();
    if (run_.aimedGun == GunParent.get() && run_.aimedAt == aim &&
        run_.aimedVersion == gun.version()) {
        return;
    }
    gun.lookAt(aim, up);
    run_.aimedGun = GunParent;
    run_.aimedAt = aim;
    run_.aimedVersion = gun.version();
}

bool TowerScript::vehicleInAttackDistance() const {
    const tb::SceneObject* driven = fireScript ? fireScript->drivenVehicle().get() : nullptr;
    if (!data || !driven) return false;
    const tb::Vec3 vehicle = driven->transform().position();
    return glm::distance(transform().position(), vehicle) <
           static_cast<float>(data->attackDistance);
}

tb::TimedRoutine TowerScript::StartAttack() {
    run_.attackPending = true;
    const ClearOnExit pending(run_.attackPending, *this);
    while (true) {
        run_.attackStart = true;
        co_await tb::WaitSeconds{data ? data->AttackSpeed : 0.0f};
        // A cycle that has waited fires, whatever became of the sight, the tower or the
        // vehicle meanwhile (a tank that died, one put away in the garage).
        fireGun();
        if (!vehicleInAttackDistance() || !run_.attackStart) {
            run_.attackStart = false;
            co_return;
        }
        if (deathBool) co_return;
    }
}

void TowerScript::fireGun() {
    if (!activeTower || !data) return;
    auto* gun = activeTower->getComponent<GunScript>();
    if (!gun) return;
    if (!gun->decalObject && startController) gun->decalObject = startController->decalTemplate();
    if (!gun->data) gun->data = data;
    gun->attack(data->Damage, data->BulletSpeed);
}

void TowerScript::TakeDamage(int damage) {
    tb::log::debug("damage " + std::to_string(damage));
    health -= damage;
    if (health > 0 || deathBool) return;
    deathBool = true;
    if (data && data->Udata) data->Udata->SendMoney(data->TowerMoney);
    if (tb::SceneObject* slot = object().parent(); slot && slot->childCount() > 0) {
        tb::SceneObject& last = slot->child(slot->childCount() - 1);
        if (&last != &object()) last.setActive(false);
    }
    deathSequence();
}

void TowerScript::deathSequence() {
    for (const auto* effect : {&deathgunFire, &deathExplosion, &deathFx, &deathWreck}) {
        if (*effect) (*effect)->setActive(true);
    }
    if (deathWreck) {
        for (tb::SceneObject* standing : {&object(), GunParent.get()}) {
            auto* look = standing ? standing->getComponent<tb::MeshRenderer>() : nullptr;
            if (look) look->setEnabled(false);
        }
    }
    if (auto* body = object().getComponent<tb::RigidBody>()) body->setKinematic(false);
    run_.pulseCount = 0;
    startRoutine(BoomGun());
}

tb::TimedRoutine TowerScript::BoomGun() {
    while (true) {
        if (auto* body = object().getComponent<tb::RigidBody>()) {
            body->addForce(transform().right() + transform().up() * GunPulse,
                           tb::ForceMode::Impulse);
        }
        ++run_.pulseCount;
        co_await tb::NextFrame{};
        if (run_.pulseCount == kDeathImpulses) {
            schedule("SetActiveGun", kRemovalDelay);
            co_return;
        }
    }
}

void TowerScript::SetActiveGun() {
    if (auto* body = object().getComponent<tb::RigidBody>()) {
        body->setConstraints(tb::Constraints::all());
    }
    scene().destroy(object());
}

}  // namespace game
