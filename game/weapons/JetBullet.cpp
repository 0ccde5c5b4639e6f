#include "game/weapons/JetBullet.hpp"

#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "game/shared/copyInactive.hpp"
#include "game/weapons/munitionLifetime.hpp"

namespace game {

namespace {
constexpr float kNoseDownLimit = 90.0f;  // degrees of pitch; straight down
constexpr float kNoseDownStep = 1.0f;    // degrees per physics tick
}  // namespace

void JetBullet::describe(tb::ClassBuilder<JetBullet>& b) {
    b.field("Explosion", &JetBullet::Explosion);
    b.method("DestroyBullet", &JetBullet::DestroyBullet);
}

void JetBullet::OnEnable() {
    // A bomb that hits nothing does not fall for ever.
    schedule("DestroyBullet", kMunitionLifetime);
}

void JetBullet::physicsTick(float /*step*/) {
    if (belowMap(object())) {
        DestroyBullet();
        return;
    }
    const tb::Vec3 e = transform().localEulerAngles();
    // A nose-up reading (270..360) never turns.
    if (e.x <= kNoseDownLimit) transform().setLocalEulerAngles({e.x + kNoseDownStep, e.y, e.z});
}

void JetBullet::triggerEnter(tb::Collider& /*other*/) {
    impact();
}

void JetBullet::impact() {
    if (detonated_) return;
    detonated_.set();
    if (Explosion) {
        tb::SceneObject& effect = copyInactive(scene(), *Explosion);
        effect.transform().setPosition(transform().position());
        effect.transform().setLocalScale(tb::Vec3(kImpactScale));
        effect.setActive(true);
    }
    DestroyBullet();
}

void JetBullet::DestroyBullet() {
    scene().destroy(object());
}

}  // namespace game
