/*
 * Runs an impact effect from activation to removal. Enabling it restarts its age, lays the scorch
 * at most once per copy and plays the sound. Each frame then checks whether the effects below the
 * object have finished, and destroys the object when they have. Trigger entries in between deal
 * the damage and the pushes.
 */
#include "game/weapons/JetBomb.hpp"

#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/decal_projector.hpp"
#include "engine/render/flash_effect.hpp"
#include "engine/render/particle_effect.hpp"
#include "game/enemies/TowerScript.hpp"
#include "game/shared/copyInactive.hpp"
#include "game/shared/soundCall.hpp"
#include "game/weapons/bulletData.hpp"

namespace game {

namespace {

struct EffectsSeen {
    bool any = false;
    bool playing = false;
};

// The particle and flash effects on the object and its active descendants.
void look(const tb::SceneObject& o, EffectsSeen& seen) {
    // An inactive branch is skipped whole, so an effect that is switched off neither counts as
    // present nor keeps the object alive.
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
        if (const auto* p = dynamic_cast<const tb::ParticleEffect*>(c.get())) {
            seen.any = true;
            seen.playing = seen.playing || !p->finished();
        } else if (const auto* f = dynamic_cast<const tb::FlashEffect*>(c.get())) {
            seen.any = true;
            seen.playing = seen.playing || f->playing();
        }
    }
    // One playing effect settles the answer, so the search stops there; any is already true by
    // then.
    for (std::size_t i = 0; i < o.childCount() && !seen.playing; ++i)
        look(o.child(i), seen);
}

}  // namespace

void JetBomb::describe(tb::ClassBuilder<JetBomb>& b) {
    b.field("data", &JetBomb::data)
        .field("decal", &JetBomb::decal)
        .field("jetBomb", &JetBomb::jetBomb)
        .field("ScaleDecal", &JetBomb::ScaleDecal)
        .field("forwardVector", &JetBomb::forwardVector);
}

void JetBomb::OnEnable() {
    age_ = 0.0f;
    // The age restarts with every activation, but this flag does not, so enabling the same object
    // again lays no second decal.
    if (!decalBool_) {
        layDecal();
        decalBool_.set();
    }
    soundCall::play(scene(), Sound::jetBombSound);
}

void JetBomb::layDecal() {
    if (!decal) return;
    tb::SceneObject& scorch = copyInactive(scene(), *decal);
    scorch.transform().setPosition(transform().position());
    if (auto* projector = scorch.getComponent<tb::DecalProjector>()) projector->size = ScaleDecal;
    // Activated last, so the scorch already has its place and size when it appears.
    scorch.setActive(true);
}

void JetBomb::frameTick(float dt) {
    age_ += dt;
    if (effectsPlayedOut()) scene().destroy(object());
}

bool JetBomb::effectsPlayedOut() const {
    EffectsSeen seen;
    look(object(), seen);
    // With no effect found, age decides: at 0.02 s a frame the object goes after about 100 frames.
    if (!seen.any) return age_ >= kPlainLifetime;
    return !seen.playing;
}

void JetBomb::triggerEnter(tb::Collider& other) {
    tb::SceneObject& hit = other.object();
    // Damage comes before the rigid body check, so a tower without a body is still hurt.
    if (jetBomb && data) {
        if (auto* tower = hit.getComponent<TowerScript>()) tower->TakeDamage(data->attack);
    }
    auto* body = hit.getComponent<tb::RigidBody>();
    if (!body) return;
    if (hit.name() == "TrashCan") {
        // Up plus right is about 1.41 long for unit axes, so the can is thrown at about 35, not
        // 25.
        const tb::Vec3 throwDirection = hit.transform().up() + hit.transform().right();
        body->addForce(throwDirection * kTrashCanThrow, tb::ForceMode::VelocityChange);
    } else if (hit.tag() == "Tank") {
        body->addForce(forwardVector * kTankPush, tb::ForceMode::VelocityChange);
    }
}

}  // namespace game
