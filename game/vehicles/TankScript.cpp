/*
 * Runs the tank on two beats: the frame tick adds the extra pull and asks four input sources in
 * turn for a motion, the physics tick refreshes the health bar and the aiming arc. The sources do
 * not exclude one another, so turns and belt steps from two of them add up within a frame.
 * TankDeathBool halts both beats from TankDeath until the delayed TankDeathReturnMenu clears it.
 * The object's layer changes along with that flag and is what tells the weapon panel whether the
 * tank is in play.
 */
#include "game/vehicles/TankScript.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input_system.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/ui_button.hpp"
#include "game/shared/PlayFlow.hpp"
#include "game/shared/soundCall.hpp"
#include "game/vehicles/SimpleJoystick.hpp"
#include "game/vehicles/TrajectoryPreview.hpp"

namespace game {

namespace {
// Added to a belt's texture offset per scroll call, whatever the frame time.
constexpr float kBeltStep = 0.1f;
// The money icon rises this much per frame and is hidden once it reaches kMoneyIconTop.
constexpr float kMoneyIconStep = 0.4f;
constexpr float kMoneyIconTop = 10.0f;
constexpr float kDeathReturnDelay = 3.0f;
// A hit that defence cancels still does 0..9.
constexpr int kGrazeDamageEnd = 10;

// Takes the renderer from the belt at each call and falls back to the last one found when the belt
// is unset or carries none. The reference parameter is what stores it between calls.
void scrollBelt(const tb::Ref<tb::SceneObject>& belt, tb::Ref<tb::MeshRenderer>& material,
                float amount) {
    if (belt) {
        if (auto* renderer = belt->getComponent<tb::MeshRenderer>()) material = renderer;
    }
    if (!material) return;
    tb::Vec2& offset = material->mainTextureOffset;
    // The x offset keeps accumulating without being wrapped, while y is forced to 0.
    offset = {offset.x + amount, 0.0f};
}
}  // namespace

// tankSpeed and the two health values are left out because code writes them. TankDeath schedules
// TankDeathReturnMenu by the name registered here, so a rename has to change both places.
void TankScript::describe(tb::ClassBuilder<TankScript>& b) {
    b.field("data", &TankScript::data)
        .field("TrackBelt_L", &TankScript::TrackBelt_L)
        .field("TrackBelt_R", &TankScript::TrackBelt_R)
        .field("rotateSpeed", &TankScript::rotateSpeed)
        .field("Turret", &TankScript::Turret)
        .field("Cannon", &TankScript::Cannon)
        .field("FireFx", &TankScript::FireFx)
        .field("CloneBullet", &TankScript::CloneBullet)
        .field("activeBarrel", &TankScript::activeBarrel)
        .field("moneyAnimObject", &TankScript::moneyAnimObject)
        .field("localBullet", &TankScript::localBullet)
        .field("bulletScale", &TankScript::bulletScale)
        .field("HealthBarBlue", &TankScript::HealthBarBlue)
        .field("hedefGosterge", &TankScript::hedefGosterge)
        .field("hedefLayer", &TankScript::hedefLayer)
        .field("joystick", &TankScript::joystick)
        .field("enemyData", &TankScript::enemyData)
        .field("DeathFx", &TankScript::DeathFx)
        .field("namlununUcu", &TankScript::namlununUcu)
        .field("timeStep", &TankScript::timeStep)
        .field("totalTime", &TankScript::totalTime)
        .field("atisGucu", &TankScript::atisGucu)
        .field("previewLine", &TankScript::previewLine)
        .method("SetForward", &TankScript::SetForward)
        .method("SetBack", &TankScript::SetBack)
        .method("SetLeft", &TankScript::SetLeft)
        .method("SetRight", &TankScript::SetRight)
        .method("TankDeath", &TankScript::TankDeath)
        .method("TankDeathReturnMenu", &TankScript::TankDeathReturnMenu)
        .method("moneyAnim", &TankScript::moneyAnim)
        .method("TakeADamage", &TankScript::TakeADamage)
        .check(&TankScript::check);
}

// Both gaps are reported, not enforced: the driving code still tests for the joystick and the body
// before using them.
std::vector<std::string> TankScript::check() const {
    std::vector<std::string> problems;
    if (!joystick) problems.push_back("joystick is not set: the tank reads it every frame");
    if (!object().getComponent<tb::RigidBody>()) {
        problems.push_back("the tank has no RigidBody to drive");
    }
    return problems;
}

void TankScript::SetForward(bool forward) {
    MoveForward = forward;
}
void TankScript::SetBack(bool back) {
    MoveBack = back;
}
void TankScript::SetLeft(bool left) {
    MoveLeft = left;
}
void TankScript::SetRight(bool right) {
    MoveRight = right;
}

void TankScript::clearHoldFlags() {
    MoveForward = MoveBack = MoveLeft = MoveRight = false;
}

// The sound follows enabling, not movement: none of the drive methods starts or stops it.
void TankScript::OnEnable() {
    soundCall::play(scene(), Sound::tankForwardSound);
}

void TankScript::OnDisable() {
    soundCall::stop(scene(), Sound::tankForwardSound);
    // The icon's routine ends with the tank; without this it would hang in the air.
    hideMoneyIcon();
}

// Starts the tank at full health. Without a profile both values are left as they were.
void TankScript::Start() {
    if (!data) return;
    TankHealth = data->tankTotalHealth();
    TankTotalHealth = data->tankTotalHealth();
}

tb::RigidBody* TankScript::body() const {
    return object().getComponent<tb::RigidBody>();
}

void TankScript::frameTick(float dt) {
    if (TankDeathBool) return;
    // With the game paused (frame time 0) no physics step would take it, and a pile of it would
    // throw the tank through the ground when play resumes.
    if (tb::RigidBody* rb = body(); rb && dt > 0.0f) {
        rb->addForce({0.0f, -kExtraGravity, 0.0f}, tb::ForceMode::Acceleration);
    }

    const tb::InputSystem* input = scene().system<tb::InputSystem>();
    if (input) {
        const tb::InputState& keys = input->state();
        // The order is positional: W, A, S, D here, whereas the hold flags run forward, back,
        // left, right.
        const DriveKeys held{keys.held(tb::Key::W), keys.held(tb::Key::A), keys.held(tb::Key::S),
                             keys.held(tb::Key::D)};
        if (auto motion = keyboardMotion(held)) makeMotion(*motion, dt);
    }
    if (auto motion = holdButtonMotion(holdFlags())) makeMotion(*motion, dt);
    if (joystick) {
        if (auto motion = stickMotion(joystick->inputDir)) makeMotion(*motion, dt);
    }
    if (input) {
        if (auto motion = stickMotion(input->state().leftStick())) makeMotion(*motion, dt);
    }
}

// Negative belt steps are the forward direction and negative degrees turn left. A rotateSpeed of 9
// at a frame time of 0.02 turns 10 x 0.02 x 9 = 1.8 degrees. The turn scales with frame time, the
// belt step does not.
void TankScript::makeMotion(DriveMotion motion, float dt) {
    const float turnBy = 10.0f * dt * rotateSpeed;
    switch (motion) {
        case DriveMotion::AheadPositionOnly:
            // Passes no rotation to the body, unlike the other driving cases, which hand over the
            // current one with the position.
            driveAlong(1.0f, false, dt);
            Track(-kBeltStep, -kBeltStep);
            break;
        case DriveMotion::Ahead:
            driveAlong(1.0f, true, dt);
            Track(-kBeltStep, -kBeltStep);
            break;
        case DriveMotion::Reverse:
            driveAlong(-1.0f, true, dt);
            Track(kBeltStep, kBeltStep);
            break;
        // The step is aimed before the turn, so it follows the heading the tank had when this call
        // began.
        case DriveMotion::AheadLeft:
            driveAlong(1.0f, true, dt);
            Track(-kBeltStep, -kBeltStep);
            turn(-turnBy);
            break;
        case DriveMotion::AheadRight:
            driveAlong(1.0f, true, dt);
            Track(-kBeltStep, -kBeltStep);
            turn(turnBy);
            break;
        // The key pivots run the belt on the outside of the turn: left turns the tank left with
        // the right belt moving. PivotLeft and PivotRight below turn the same ways but move the
        // opposite belt.
        case DriveMotion::KeyPivotLeft:
            turn(-turnBy);
            Track(0.0f, -kBeltStep);
            break;
        case DriveMotion::KeyPivotRight:
            turn(turnBy);
            Track(-kBeltStep, 0.0f);
            break;
        case DriveMotion::PivotLeft:
            turn(-turnBy);
            Track(-kBeltStep, 0.0f);
            break;
        case DriveMotion::PivotRight:
            turn(turnBy);
            Track(0.0f, -kBeltStep);
            break;
    }
}

// Asks the body for a place ahead (sign 1) or behind (sign -1): a tankSpeed of 5 at a frame time
// of 0.02 is a step of 0.1 units. Without a body the tank does not travel, though it can still
// turn.
void TankScript::driveAlong(float sign, bool keepOrientation, float dt) {
    tb::RigidBody* rb = body();
    if (!rb) return;
    const tb::Transform& t = transform();
    const tb::Vec3 target = t.position() + sign * t.forward() * (dt * tankSpeed);
    if (keepOrientation) {
        rb->move(target, t.rotation());
    } else {
        rb->movePosition(target);
    }
}

// Rotates the transform directly about the tank's own y axis, not through the body as driveAlong
// does.
void TankScript::turn(float degrees) {
    transform().rotateLocal({0.0f, degrees, 0.0f});
}

void TankScript::Track(float xtrackLeft, float ytrackRight) {
    scrollBelt(TrackBelt_R, R_trackMaterial, ytrackRight);
    scrollBelt(TrackBelt_L, L_trackMaterial, xtrackLeft);
}

void TankScript::physicsTick(float /*step*/) {
    if (TankDeathBool) return;
    showHealthBar();
    // The settings are positional: launch speed, time step, total time, target layers. The cast is
    // required because brace initialisation refuses to narrow an int variable to float.
    runTrajectoryPreview(namlununUcu,
                         {static_cast<float>(atisGucu), timeStep, totalTime, hedefLayer},
                         hedefGosterge, previewLine);
}

void TankScript::showHealthBar() {
    if (!HealthBarBlue) return;
    // No full health to share: the bar shows empty rather than dividing by it.
    const float share =
        TankTotalHealth > 0 ? (1.0f / static_cast<float>(TankTotalHealth)) * TankHealth : 0.0f;
    tb::Transform& bar = HealthBarBlue->transform();
    bar.setLocalScale({share, 1.3f, 1.0f});
    const float shown = bar.localScale().x;
    // Shifts the bar by half of what it lost, so a bar one unit wide shrinks towards its left end.
    // At 30 of 120 health the scale is 0.25 and x is -0.375, which keeps the left edge at -0.375 -
    // 0.125 = -0.5.
    bar.setLocalPosition({-0.5f * (1.0f - shown), 0.0f, -1.0f});
}

void TankScript::TakeADamage(int damage) {
    // Damage 50 against defence 20 takes 30. Damage 10 against defence 20 gives -10, and such a
    // negative result is replaced by the random graze. Without a profile the damage counts in
    // full.
    int effective = damage - (data ? data->tankDefense() : 0);
    if (effective < 0) effective = scene().random().range(0, kGrazeDamageEnd);
    // A hit larger than the health left lands on exactly 0, which the death test below compares
    // against.
    if (TankHealth < effective) {
        TankHealth = 0;
    } else {
        TankHealth -= effective;
    }
    // The layer test makes a death happen once: TankDeath moves the object off the alive layer, so
    // further hits at 0 health do not start another.
    if (TankHealth == 0 && object().layer() == kAliveLayer) TankDeath();
}

void TankScript::TankDeath() {
    TankDeathBool = true;
    clearHoldFlags();
    // Off the alive layer the weapon panel stops aiming and firing for this tank and drops its own
    // hold flags.
    object().setLayer(kDeadLayer);
    if (DeathFx) DeathFx->setActive(true);
    if (PlayFlow* flow = data ? data->playFlow() : nullptr) flow->tankLost();
    soundCall::play(scene(), Sound::tankDeathSound);
    schedule("TankDeathReturnMenu", kDeathReturnDelay);
}

// Puts the tank back into its living state before the menu call, so whatever that call does meets
// a tank on the alive layer. Without a profile or a flow the tank simply becomes drivable again.
void TankScript::TankDeathReturnMenu() {
    object().setLayer(kAliveLayer);
    TankDeathBool = false;
    // Buttons can still set the flags during the delay, so they are cleared a second time before
    // driving resumes.
    clearHoldFlags();
    if (PlayFlow* flow = data ? data->playFlow() : nullptr) flow->BackMenuVoid();
}

// On an inactive tank the whole call is dropped, the sound included, because the routine is what
// plays it.
void TankScript::moneyAnim() {
    if (object().activeSelf()) startRoutine(moneyAnimation());
}

tb::TimedRoutine TankScript::moneyAnimation() {
    soundCall::play(scene(), Sound::moneySound);
    if (!moneyAnimObject) co_return;
    // The icon is put at its start height before it is shown, so it does not flash at the place
    // where an earlier climb ended.
    moneyAnimObject->transform().setLocalPosition(tb::Vec3(0.0f));
    moneyAnimObject->setActive(true);
    // The reference is tested again after each wait because the icon may be destroyed between
    // frames. The height is read back from the icon itself, so no counter is kept.
    while (moneyAnimObject) {
        tb::Transform& icon = moneyAnimObject->transform();
        const float y = icon.localPosition().y;
        if (y >= kMoneyIconTop) {
            moneyAnimObject->setActive(false);
            co_return;
        }
        // At 0.4 a frame the climb to 10 takes about 25 frames, so its duration depends on the
        // frame rate.
        icon.setLocalPosition({0.0f, y + kMoneyIconStep, 0.0f});
        co_await tb::EndOfFrame{};
    }
}

void TankScript::hideMoneyIcon() {
    if (!moneyAnimObject) return;
    moneyAnimObject->setActive(false);
    moneyAnimObject->transform().setLocalPosition(tb::Vec3(0.0f));
}

}  // namespace game
