#pragma once
// What a tower's bullet does to the things it meets, which the vehicles and the weapons above
// the towers provide. Each role is found on a scene object with getComponent<Role>().
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

// A tank: takes a bullet's damage (TankScript).
class BulletTarget {
public:
    virtual void TakeADamage(int damage) = 0;

protected:
    ~BulletTarget() = default;
};

// An impact effect: lays this scorch decal on its first activation (JetBomb).
class ImpactDecal {
public:
    virtual void setDecal(tb::Ref<tb::SceneObject> decal) = 0;

protected:
    ~ImpactDecal() = default;
};

// A gun barrel's recoil (BarrelShake), which a bullet copied from the gun must not repeat.
class BarrelRecoil {
public:
    virtual void stopRecoil() = 0;

protected:
    ~BarrelRecoil() = default;
};

}  // namespace game
