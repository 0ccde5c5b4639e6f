#pragma once
// The impact component on the root of every impact effect (shell detonations, tower-bullet hits,
// jet bombs). Its first activation lays a scorch decal; every activation plays the impact sound.
// While it exists it damages towers that enter it (when jetBomb is set), throws trash cans and
// pushes the player's tank. It removes its object once its particles and flashes have played.
#include <utility>

#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "game/shared/impact_roles.hpp"
#include "game/weapons/FreshFlag.hpp"

namespace tb {
class Collider;
}

namespace game {

class bulletData;

class JetBomb : public tb::ComponentOf<JetBomb>, public ImpactDecal {
public:
    static constexpr float kTrashCanThrow = 25.0f;
    static constexpr float kTankPush = 3.0f;
    // An effect with nothing visible to play lasts this long.
    static constexpr float kPlainLifetime = 2.0f;

    tb::Ref<bulletData> data;
    tb::Ref<tb::SceneObject> decal;
    bool jetBomb = false;
    tb::Vec3 ScaleDecal{1.0f};
    tb::Vec3 forwardVector{0.0f};

    static void describe(tb::ClassBuilder<JetBomb>& b);

    void setDecal(tb::Ref<tb::SceneObject> scorch) override { decal = std::move(scorch); }

    void OnEnable() override;
    void frameTick(float dt) override;
    void triggerEnter(tb::Collider& other) override;

    // decalBool: the decal of this copy has been laid.
    bool decalBool() const { return static_cast<bool>(decalBool_); }

private:
    void layDecal();
    bool effectsPlayedOut() const;

    FreshFlag decalBool_;
    float age_ = 0.0f;
};

}  // namespace game
