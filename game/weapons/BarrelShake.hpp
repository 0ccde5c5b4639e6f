#pragma once
// One recoil of a gun barrel each time its object is activated: the barrel slides back 0.01
// along its local z and returns to rest in twenty steps of 0.01 s.
#include "engine/core/reflection.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"
#include "game/shared/impact_roles.hpp"

namespace game {

class BarrelShake : public tb::ComponentOf<BarrelShake>, public BarrelRecoil {
public:
    tb::Ref<tb::SceneObject> barrel;

    static void describe(tb::ClassBuilder<BarrelShake>& b);

    void stopRecoil() override { setEnabled(false); }

    void OnEnable() override;
    // A recoil cut short by deactivation leaves the barrel at rest, not half way back.
    void OnDisable() override;

private:
    tb::TimedRoutine BarShake();
    void placeBarrel(float z);
};

}  // namespace game
