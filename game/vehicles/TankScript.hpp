#pragma once
// One playable tank: driving from keys, hold buttons, the on-screen joystick and a gamepad's left
// stick; belts that scroll; extra gravity that keeps it on the ground; health, damage, death and
// the floating money icon; and the shell's trajectory preview. The weapon panel turns its turret
// and cannon and fires from it.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "game/shared/PlayerProfile.hpp"
#include "game/shared/impact_roles.hpp"
#include "game/vehicles/DriveMotion.hpp"

namespace tb {
template <class T>
class ClassBuilder;
class LineRenderer;
class MeshRenderer;
class RigidBody;
}  // namespace tb

namespace game {

class SimpleJoystick;

class TankScript : public tb::ComponentOf<TankScript>, public BulletTarget {
public:
    static void describe(tb::ClassBuilder<TankScript>& b);

    // Straight down, in world units per second squared, on top of the world's gravity.
    static constexpr float kExtraGravity = 75.0f;
    static constexpr int kAliveLayer = 6;
    static constexpr int kDeadLayer = 0;

    tb::Ref<PlayerProfile> data;
    tb::Ref<tb::SceneObject> TrackBelt_L;
    tb::Ref<tb::SceneObject> TrackBelt_R;
    float rotateSpeed = 0;  // the tank turns 10 x rotateSpeed degrees per second
    float tankSpeed = 0;    // written by the profile
    tb::Ref<tb::SceneObject> Turret;
    tb::Ref<tb::SceneObject> Cannon;
    tb::Ref<tb::SceneObject> FireFx;
    tb::Ref<tb::SceneObject> CloneBullet;
    tb::Ref<tb::SceneObject> activeBarrel;
    tb::Ref<tb::SceneObject> moneyAnimObject;
    tb::Vec3 localBullet{0.0f};
    tb::Vec3 bulletScale{0.0f};
    int TankHealth = 0;       // written by code: damage, the save, the garage
    int TankTotalHealth = 0;  // written by code
    tb::Ref<tb::SceneObject> HealthBarBlue;
    tb::Ref<tb::SceneObject> hedefGosterge;
    tb::LayerMask hedefLayer;
    tb::Ref<SimpleJoystick> joystick;
    tb::Ref<tb::SceneObject> enemyData;
    tb::Ref<tb::SceneObject> DeathFx;
    tb::Ref<tb::SceneObject> namlununUcu;
    float timeStep = 0.1f;
    float totalTime = 5.0f;
    int atisGucu = 0;
    tb::Ref<tb::LineRenderer> previewLine;

    // Hold-to-drive buttons, through MoveScript. A release is always taken.
    void SetForward(bool forward);
    void SetBack(bool back);
    void SetLeft(bool left);
    void SetRight(bool right);
    // At death, at its end and at each level entry. A vehicle switch keeps the flags: a button
    // held while the jet flies still drives the tank when it comes back.
    void clearHoldFlags();

    void TakeADamage(int damage) override;
    void TankDeath();
    void TankDeathReturnMenu();  // scheduled by name three seconds after a death
    void moneyAnim();

    HoldFlags holdFlags() const { return {MoveForward, MoveBack, MoveLeft, MoveRight}; }
    bool dead() const { return TankDeathBool; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void frameTick(float dt) override;
    void physicsTick(float step) override;

    std::vector<std::string> check() const;

private:
    void makeMotion(DriveMotion motion, float dt);
    void driveAlong(float sign, bool keepOrientation, float dt);
    void turn(float degrees);
    void Track(float xtrackLeft, float ytrackRight);
    void showHealthBar();
    void hideMoneyIcon();
    tb::TimedRoutine moneyAnimation();
    tb::RigidBody* body() const;

    tb::Ref<tb::MeshRenderer> L_trackMaterial;  // looked up again at every scroll
    tb::Ref<tb::MeshRenderer> R_trackMaterial;
    bool MoveForward = false;
    bool MoveBack = false;
    bool MoveLeft = false;
    bool MoveRight = false;
    bool TankDeathBool = false;
};

}  // namespace game
