#pragma once
// A tower's gun: turns one shot of an attack cycle into a bullet per firing barrel, left first.
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"

namespace game {

class towerData;

class GunScript : public tb::ComponentOf<GunScript> {
public:
    tb::Ref<tb::SceneObject> BulletL;  // bullet template of the left barrel, kept switched off
    tb::Ref<tb::SceneObject> BulletR;  // bullet template of the right barrel, kept switched off
    bool left = false;
    bool right = false;
    tb::Ref<towerData> data;               // filled in by the tower when unset
    tb::Ref<tb::SceneObject> decalObject;  // handed to every bullet; filled in by the tower

    static void describe(tb::ClassBuilder<GunScript>& b);

    void attack(int damage, float bulletSpeed);

private:
    void fireBarrel(const tb::SceneObject& bulletTemplate, int damage, float bulletSpeed);
};

}  // namespace game
