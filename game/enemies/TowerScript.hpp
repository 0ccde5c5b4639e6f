#pragma once
// A gun tower: watches for the player's vehicle along one sight ray per frame, keeps its gun
// turned to the vehicle, fires while the vehicle is close and in sight, pays its bounty once when
// shells or bombs wear its health down, and is knocked over by five impulses and removed.
//
// Scene structure: this component sits with a kinematic RigidBody on the tower body, the first
// child of a tower slot; the slot's last child is switched off when the tower dies.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/routine.hpp"

namespace game {

class WeaponPanel;
class PlayFlow;
class towerData;

class TowerScript : public tb::ComponentOf<TowerScript> {
public:
    tb::Ref<tb::SceneObject> activeTower;  // the gun, carrying a GunScript
    tb::Ref<tb::SceneObject> GunParent;    // turned towards the vehicle every physics tick
    tb::Ref<WeaponPanel> fireScript;       // set by the map: the driven vehicle and the profile
    tb::Ref<towerData> data;               // set by the map: this tower's statistics
    int health = 0;                        // set at start from data; may go below zero
    int totalHealth = 0;                   // set at start from data
    tb::Ref<PlayFlow> startController;     // set by the map: fallback decal template
    tb::Ref<tb::SceneObject> tankTarget;   // set at start: the point the sight ray aims at
    float fireRange = 20.0f;               // sight range and ray length
    tb::LayerMask obstacleMask;            // scenery that blocks sight
    tb::LayerMask tankMask;                // layers that count as the player's vehicle
    float fireRate = 1.0f;                 // seconds between two attack checks while in sight
    bool deathBool = false;                // destroyed; the map counts towers by it
    tb::Ref<tb::SceneObject> deathFx;
    tb::Ref<tb::SceneObject> deathgunFire;
    tb::Ref<tb::SceneObject> deathExplosion;
    tb::Ref<tb::SceneObject> deathWreck;  // drawn in place of the body and head once destroyed
    float GunPulse = 0.0f;  // weight of the tower's up direction in each death impulse

    static void describe(tb::ClassBuilder<TowerScript>& b);

    // A shell or a bomb hit the tower.
    void TakeDamage(int damage);
    // Scheduled ten seconds after the last death impulse: freezes the body and removes the tower.
    void SetActiveGun();

    float fireCooldown() const { return run_.fireCooldown; }
    bool attackStart() const { return run_.attackStart; }
    bool attackPending() const { return run_.attackPending; }
    int pulseCount() const { return run_.pulseCount; }

    void Start() override;
    void frameTick(float dt) override;
    void physicsTick(float step) override;

private:
    // What one tower has been doing. A copy of a tower (a fresh map copy) starts without it: it
    // has no attack routine of its own to be pending.
    struct RunState {
        float fireCooldown = 0.0f;   // counts down by the frame time; checks happen at or below 0
        bool attackStart = false;    // an attack cycle is pending or chained on
        bool attackPending = false;  // the attack routine is alive; there is never a second one
        int pulseCount = 0;          // death impulses applied so far
        // The gun as it was last turned: to what point, and its placement's version after.
        // While neither the point nor the gun's placement changed, turning it again would set
        // the very rotation it has.
        tb::Ref<tb::SceneObject> aimedGun;
        tb::Vec3 aimedAt{0.0f};
        std::uint64_t aimedVersion = 0;

        RunState() = default;
        RunState(const RunState&) {}
        RunState& operator=(const RunState&) { return *this; }
    };

    tb::TimedRoutine StartAttack();
    tb::TimedRoutine BoomGun();
    void attackCheck();
    void fireGun();
    bool vehicleInAttackDistance() const;
    void deathSequence();

    RunState run_;
};

}  // namespace game
