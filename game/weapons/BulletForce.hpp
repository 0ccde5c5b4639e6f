#pragma once
// The player's tank shell. The weapon panel places a copy under the barrel, hands it the
// profile and activates it; the shell then flies by physics (continuous collision detection, so
// it cannot pass a thin wall), detonates once on a collider tagged "...Object..." or on terrain,
// damages the tower it hit and leaves an impact effect.
#include "engine/core/reflection.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"
#include "game/shared/PlayerProfile.hpp"
#include "game/weapons/FreshFlag.hpp"

namespace tb {
class Collider;
struct Collision;
}  // namespace tb

namespace game {

class BulletForce : public tb::ComponentOf<BulletForce> {
public:
    static constexpr float kLaunchForce = 1500.0f;

    tb::Ref<tb::SceneObject> Explosion;
    tb::Ref<PlayerProfile> data;

    static void describe(tb::ClassBuilder<BulletForce>& b);

    void OnEnable() override;
    void physicsTick(float step) override;
    void triggerEnter(tb::Collider& other) override;
    void collisionEnter(const tb::Collision& collision) override;

    // Detonation against `trigger`: impact effect, sounds, damage to a tower on its first child,
    // and the shell is gone. A shell detonates once, however many contacts begin with it.
    void TriggerCall(tb::SceneObject& trigger);
    void DestroyBullet();

    bool detonated() const { return static_cast<bool>(detonated_); }

private:
    tb::TimedRoutine BulletAttack();

    FreshFlag detonated_;
};

}  // namespace game
