#pragma once
// A jet's falling munition: it tips its nose down one degree per physics tick as it falls and,
// at its first trigger contact of any kind, leaves an impact effect and is gone.
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "game/weapons/FreshFlag.hpp"

namespace tb {
class Collider;
}

namespace game {

class JetBullet : public tb::ComponentOf<JetBullet> {
public:
    static constexpr float kImpactScale = 15.0f;

    tb::Ref<tb::SceneObject> Explosion;

    static void describe(tb::ClassBuilder<JetBullet>& b);

    void OnEnable() override;
    void physicsTick(float step) override;
    void triggerEnter(tb::Collider& other) override;
    void DestroyBullet();

    bool detonated() const { return static_cast<bool>(detonated_); }

private:
    void impact();

    FreshFlag detonated_;
};

}  // namespace game
