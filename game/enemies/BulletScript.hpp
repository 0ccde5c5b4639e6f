#pragma once
// A tower bullet: a rigid body that accelerates along its own forward direction, damages the
// player's tank on a strike, leaves an impact effect and an after-effect on what it struck, and
// goes at its first strike or five seconds after it was fired.
//
// A bullet template carries this component, a RigidBody with a solid collider, and a first child
// with the barrel recoil (BarrelShake), which a flying bullet switches off.
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"

namespace game {

class BulletScript : public tb::ComponentOf<BulletScript> {
public:
    float bulletSpeed = 0.0f;              // forward acceleration; set by the gun
    int damage = 0;                        // set by the gun
    tb::Ref<tb::SceneObject> attackFx;     // impact-effect template, carrying a JetBomb
    tb::Ref<tb::SceneObject> lastFireFx;   // after-effect template, attached to what was struck
    tb::Ref<tb::SceneObject> decalObject;  // impact-decal template; set by the gun

    static void describe(tb::ClassBuilder<BulletScript>& b);

    // Ends the bullet, leaving the after-effect on `crashObject` when there is one.
    void bulletDestroy(tb::SceneObject* crashObject);
    // Scheduled five seconds after firing: the bullet struck nothing.
    void bulletDestroySend();

    bool triggerControl() const { return triggerControl_; }

    void OnEnable() override;
    void frameTick(float dt) override;
    void collisionEnter(const tb::Collision& collision) override;

private:
    void strike(tb::SceneObject& other, bool dealDamage);
    void spawnImpactEffect();
    void damageTank(tb::SceneObject& other) const;

    bool triggerControl_ = false;  // the bullet has struck
};

}  // namespace game
