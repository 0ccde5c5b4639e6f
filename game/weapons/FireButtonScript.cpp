/*
 * Aims and fires for the vehicle in activeTank, telling tank from jet by the object's layer. The
 * direction buttons just set hold flags; the physics tick turns turret and cannon or yaws the jet
 * from them, and a repeating call rolls the jet. Both weapons run the same cooldown code through a
 * table of member pointers, and spending the last bomb sends the player back to the tank a second
 * later. Deactivation ends those routines, so OnDisable notes what was cut and OnEnable completes
 * it at once.
 */
#include "game/weapons/FireButtonScript.hpp"

#include <sstream>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "game/shared/copyInactive.hpp"
#include "game/shared/soundCall.hpp"
#include "game/vehicles/JetScript.hpp"
#include "game/vehicles/TankScript.hpp"
#include "game/weapons/BulletForce.hpp"
#include "game/weapons/ReloadScript.hpp"

namespace game {

namespace {

constexpr int kTankLayer = TankScript::kAliveLayer;
constexpr int kJetLayer = JetScript::kJetLayer;

constexpr float kTurretStep = 0.3f;  // degrees per physics tick
constexpr float kCannonStep = 0.5f;
constexpr float kCannonTop = 330.0f;  // the pitch a cannon jumps to from below level
constexpr float kJetYawStep = 1.5f;
constexpr float kBombScale = 13.0f;

// Unscoped, so the values convert to the int that TurnJet takes.
enum TurnMode { LevelOut = 0, BankLeft = 1, BankRight = 2 };

void showButton(const tb::Ref<tb::UiButton>& button, bool shown) {
    if (button) button->object().setActive(shown);
}

void setInteractable(const tb::Ref<tb::UiButton>& button, bool interactable) {
    if (button) button->interactable = interactable;
}

// Stream formatting drops trailing zeros: 330.5 prints as 330.5, where std::to_string would give
// 330.500000.
std::string bareNumber(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

void setLocalEuler(tb::SceneObject& o, const tb::Vec3& euler) {
    o.transform().setLocalEulerAngles(euler);
}

}  // namespace

// Names one weapon's state by member pointers, so one set of cooldown methods serves both:
// this->*w.time is tankReadyTime for the gun and jetReadyTime for the bomb.
struct FireButtonScript::Weapon {
    bool FireButtonScript::*ready;
    int FireButtonScript::*time;
    int FireButtonScript::*totalTime;
    tb::Ref<tb::UiButton> FireButtonScript::*button;
    tb::Ref<tb::UiImage> FireButtonScript::*fill;
    bool FireButtonScript::*cut;
    tb::TimedRoutine (FireButtonScript::*timer)();
};

// The entries are positional and must follow the struct's order. ready and cut have the same type,
// as do time and totalTime, so swapping either pair would still compile.
const FireButtonScript::Weapon FireButtonScript::kTankGun{
    &FireButtonScript::ReadyTankFire,      &FireButtonScript::tankReadyTime,
    &FireButtonScript::tankReadyTotalTime, &FireButtonScript::FireButton,
    &FireButtonScript::FireButtonFilled,   &FireButtonScript::tankCooldownCut_,
    &FireButtonScript::TankFireTimer};

const FireButtonScript::Weapon FireButtonScript::kBombRelease{
    &FireButtonScript::ReadyJetFire,        &FireButtonScript::jetReadyTime,
    &FireButtonScript::jetReadyTotalTime,   &FireButtonScript::JetFireButton,
    &FireButtonScript::JetFireButtonFilled, &FireButtonScript::jetCooldownCut_,
    &FireButtonScript::JetFireTimer};

void FireButtonScript::describe(tb::ClassBuilder<FireButtonScript>& b) {
    b.field("activeTank", &FireButtonScript::activeTank)
        .field("data", &FireButtonScript::data)
        .field("reload", &FireButtonScript::reload)
        .field("LeftButton", &FireButtonScript::LeftButton)
        .field("RightButton", &FireButtonScript::RightButton)
        .field("UpButton", &FireButtonScript::UpButton)
        .field("DownButton", &FireButtonScript::DownButton)
        .field("ReadyTankFire", &FireButtonScript::ReadyTankFire)
        .field("ReadyJetFire", &FireButtonScript::ReadyJetFire)
        .field("tankReadyTime", &FireButtonScript::tankReadyTime)
        .field("tankReadyTotalTime", &FireButtonScript::tankReadyTotalTime)
        .field("jetReadyTime", &FireButtonScript::jetReadyTime)
        .field("jetReadyTotalTime", &FireButtonScript::jetReadyTotalTime)
        .field("FireButton", &FireButtonScript::FireButton)
        .field("JetFireButton", &FireButtonScript::JetFireButton)
        .field("FireButtonFilled", &FireButtonScript::FireButtonFilled)
        .field("JetFireButtonFilled", &FireButtonScript::JetFireButtonFilled);
    // Start launches CallTurnJet and ButtonController by these names, so the strings have to stay
    // in step.
    b.method("CallTurnJet", &FireButtonScript::CallTurnJet)
        .method("ButtonController", &FireButtonScript::ButtonController)
        .method("LeftTurret", &FireButtonScript::LeftTurret)
        .method("RightTurret", &FireButtonScript::RightTurret)
        .method("UpCannon", &FireButtonScript::UpCannon)
        .method("DownCannon", &FireButtonScript::DownCannon)
        .method("ClearHoldFlags", &FireButtonScript::ClearHoldFlags)
        .method("FireBullet", &FireButtonScript::FireBullet);
}

void FireButtonScript::Start() {
    // Rolls the jet by up to one degree every 0.02 s, about 50 degrees a second.
    scheduleRepeating("CallTurnJet", 0.02f, 0.02f);
    // The button layout is checked once a second, so after a vehicle switch it can lag by that
    // long.
    scheduleRepeating("ButtonController", 1.0f, 1.0f);
}

void FireButtonScript::OnDisable() {
    // Only a deactivated object ends the routines; a disabled component's keep running.
    if (object().activeInHierarchy()) return;
    // A weapon that is not ready has a cooldown under way, so its ready flag alone tells whether
    // one was cut.
    tankCooldownCut_ = !ReadyTankFire;
    jetCooldownCut_ = !ReadyJetFire;
    returnCut_ = returnPending_;
}

void FireButtonScript::OnEnable() {
    // A cut cooldown is completed on the spot, not resumed, so the weapon is ready as soon as the
    // panel is back.
    for (const Weapon* w : {&kTankGun, &kBombRelease}) {
        if (this->*w->cut) finishCooldown(*w);
    }
    if (returnCut_) {
        returnCut_ = false;
        returnPending_ = false;
        if (reload) reload->ReturnToTank();
    }
}

// False without a vehicle, so code that runs behind this test may dereference activeTank.
bool FireButtonScript::vehicleOnLayer(int layer) const {
    return activeTank && activeTank->layer() == layer;
}

// ---- direction buttons and hold flags ----

void FireButtonScript::ButtonController() {
    // On any other layer, such as a dead tank's, the buttons keep their current visibility.
    if (vehicleOnLayer(kTankLayer)) {
        for (auto* b : {&LeftButton, &RightButton, &UpButton, &DownButton})
            showButton(*b, true);
    } else if (vehicleOnLayer(kJetLayer)) {
        showButton(LeftButton, true);
        showButton(RightButton, true);
        showButton(UpButton, false);
        showButton(DownButton, false);
    }
}

// A press counts with a tank or jet in play, but a release is taken in any state; otherwise a
// button let go after the vehicle left play would leave its flag set.
void FireButtonScript::setHold(bool& flag, bool held) {
    if (!held || vehicleOnLayer(kTankLayer) || vehicleOnLayer(kJetLayer)) flag = held;
}

void FireButtonScript::LeftTurret(bool left) {
    setHold(LeftTurn, left);
}

void FireButtonScript::RightTurret(bool right) {
    setHold(RightTurn, right);
}

void FireButtonScript::UpCannon(bool up) {
    setHold(UpCan, up);
}

void FireButtonScript::DownCannon(bool down) {
    setHold(DownCan, down);
}

void FireButtonScript::ClearHoldFlags() {
    LeftTurn = RightTurn = UpCan = DownCan = false;
}

// Drops the flags when the vehicle is missing, inactive or on another layer. Without this a button
// held through a tank's death would resume aiming by itself when the tank returns.
void FireButtonScript::watchVehicle() {
    const bool inPlay = activeTank && activeTank->activeInHierarchy() &&
                        (vehicleOnLayer(kTankLayer) || vehicleOnLayer(kJetLayer));
    if (!inPlay) ClearHoldFlags();
}

// ---- turret, cannon and jet steering ----

void FireButtonScript::physicsTick(float /*step*/) {
    watchVehicle();
    if (vehicleOnLayer(kTankLayer)) {
        turnTank();
    } else if (vehicleOnLayer(kJetLayer)) {
        steerJet();
    }
}

void FireButtonScript::turnTank() {
    const TankScript* tank = activeTank->getComponent<TankScript>();
    if (!tank) return;
    if (tank->Turret) {
        tb::SceneObject& turret = *tank->Turret;
        // The two tests are independent, so with both buttons held the second step undoes the
        // first. Writing 0 for x and z keeps the turret turning about its y axis alone.
        if (LeftTurn)
            setLocalEuler(turret, {0, turret.transform().localEulerAngles().y - kTurretStep, 0});
        if (RightTurn)
            setLocalEuler(turret, {0, turret.transform().localEulerAngles().y + kTurretStep, 0});
    }
    if (!tank->Cannon) return;
    tb::SceneObject& cannon = *tank->Cannon;
    if (UpCan) {
        const float x = cannon.transform().localEulerAngles().x;
        tb::log::debug(bareNumber(x));
        // Raising lowers the angle: 345 becomes 344.5, and stepping ends at 331, which is not
        // above 331. The second range admits level itself and small negative angles, so a cannon
        // at 0 can start to rise.
        if ((x > 331.0f && x <= 360.0f) || (x >= -0.9999f && x <= 0.0f)) {
            setLocalEuler(cannon, {x - kCannonStep, 0, 0});
        } else if (x > 1.0f && x <= kCannonTop) {
            setLocalEuler(cannon, {kCannonTop, 0, 0});
        }
    }
    if (DownCan) {
        const float x = cannon.transform().localEulerAngles().x;
        // Lowering raises the angle towards 360, so 344.5 becomes 345. A reading from 0 to 330 is
        // set to exactly 0 instead, which makes level the lowest aim.
        if (x > kCannonTop && x < 360.0f) {
            setLocalEuler(cannon, {x + kCannonStep, 0, 0});
        } else if (x >= 0.0f && x <= kCannonTop) {
            setLocalEuler(cannon, {0, 0, 0});
        }
    }
}

void FireButtonScript::steerJet() {
    tb::SceneObject& jet = *activeTank;
    const tb::Vec3 e = jet.transform().localEulerAngles();
    // Left wins when both buttons are held. Pitch and roll are written back as read, since the
    // roll belongs to TurnJet.
    if (LeftTurn) {
        setLocalEuler(jet, {e.x, e.y - kJetYawStep, e.z});
    } else if (RightTurn) {
        setLocalEuler(jet, {e.x, e.y + kJetYawStep, e.z});
    }
}

void FireButtonScript::CallTurnJet() {
    if (!vehicleOnLayer(kJetLayer)) return;
    // With both buttons held none of the branches applies, so the roll stays where it is.
    if (!LeftTurn && !RightTurn) {
        TurnJet(LevelOut);
    } else if (LeftTurn && !RightTurn) {
        TurnJet(BankLeft);
    } else if (RightTurn && !LeftTurn) {
        TurnJet(BankRight);
    }
}

void FireButtonScript::TurnJet(int TurnMode) {
    tb::SceneObject& jet = *activeTank;
    // The roll is compared by its whole degrees; the stored angle itself is never rounded.
    const auto roll = [&] { return jet.transform().localEulerAngles(); };
    const auto wholeDegrees = [](float z) { return static_cast<int>(z); };
    const auto setRoll = [&](tb::Vec3 e, float z) { setLocalEuler(jet, {e.x, e.y, z}); };

    tb::Vec3 e = roll();
    int r = wholeDegrees(e.z);
    switch (TurnMode) {
        case BankLeft:
            // From level the roll climbs a degree a call and stops at 15, which lies outside both
            // ranges. The range from 345 lets it also come out of a right bank.
            if ((r >= 0 && r <= 14) || (r >= 345 && r <= 359)) setRoll(e, e.z + 1.0f);
            break;
        case BankRight:
            // The mirror case: the roll falls through 359 and stops at 346. The lower range
            // reaches 16 so that it covers a full left bank of 15.
            if ((r >= 0 && r <= 16) || (r >= 347 && r <= 359)) setRoll(e, e.z - 1.0f);
            break;
        case LevelOut:
            // The angle is read again after each possible write, because the next test depends on
            // it. A roll of 2.4 becomes 1.4 and is then set to 0 in the same call; 358.2 becomes
            // 359.2 and ends at 0 too. The final snap stops the roll from hovering around level.
            if (r >= 2 && r <= 20) setRoll(e, e.z - 1.0f);
            e = roll();
            r = wholeDegrees(e.z);
            if (r >= 340 && r <= 358) setRoll(e, e.z + 1.0f);
            e = roll();
            r = wholeDegrees(e.z);
            if (r >= 359 || r <= 1) setRoll(e, 0.0f);
            break;
        default:
            break;
    }
}

// ---- firing ----

void FireButtonScript::FireBullet() {
    // A press during the cooldown is dropped, not queued.
    if (vehicleOnLayer(kTankLayer) && ReadyTankFire) {
        fireTank();
    } else if (vehicleOnLayer(kJetLayer) && ReadyJetFire) {
        fireJet();
    }
}

void FireButtonScript::fireTank() {
    const TankScript* tank = activeTank->getComponent<TankScript>();
    if (!tank) return;
    // The muzzle flash switches itself off when it has played; until then the gun waits.
    if (tank->FireFx && tank->FireFx->activeSelf()) return;
    // The cooldown begins before the shell is looked for, so a tank without one still flashes,
    // sounds and waits.
    beginCooldown(kTankGun);
    if (tank->FireFx) tank->FireFx->setActive(true);
    soundCall::play(scene(), Sound::cannonBombSound);
    if (!tank->CloneBullet) return;
    // The copy stays inactive until it is set up, because enabling BulletForce detaches the shell
    // from the barrel and launches it. Position, scale and profile must therefore be in place
    // before setActive; the position is local to the barrel.
    tb::SceneObject& shell = copyInactive(scene(), *tank->CloneBullet, tank->activeBarrel.get());
    shell.transform().setLocalPosition(tank->localBullet);
    shell.transform().setLocalScale(tank->bulletScale);
    if (auto* flight = shell.getComponent<BulletForce>()) flight->data = tank->data;
    shell.setActive(true);
}

void FireButtonScript::fireJet() {
    // A bomb leaves the stock or nothing is released.
    if (!data || data->bombs() < 1) return;
    const JetScript* jet = activeTank->getComponent<JetScript>();
    beginCooldown(kBombRelease);
    data->spendBomb();
    tb::SceneObject* bomb = nullptr;
    if (jet && jet->Bomb) {
        // The copy is given no parent, so the mounted bomb's world position serves as its local
        // one.
        const tb::Vec3 releasePoint = jet->Bomb->transform().position();
        bomb = &copyInactive(scene(), *jet->Bomb);
        bomb->transform().setLocalPosition(releasePoint);
        bomb->transform().setLocalScale(tb::Vec3(kBombScale));
        bomb->transform().setLocalEulerAngles(tb::Vec3(0.0f));
    }
    if (data->bombs() == 0) {
        // Set before the routine starts, so a deactivation within the next second is known to have
        // cut the return.
        returnPending_ = true;
        startRoutine(ReloadJetYieldReturn());
    }
    if (bomb) bomb->setActive(true);
}

// ---- cooldowns ----

void FireButtonScript::beginCooldown(const Weapon& w) {
    this->*w.ready = false;
    this->*w.time = 0;
    if (const auto& fill = this->*w.fill) fill->object().setActive(true);
    // The table's timer makes a fresh routine, which comes back to cooldownRun with the same
    // weapon.
    startRoutine((this->*w.timer)());
}

tb::TimedRoutine FireButtonScript::TankFireTimer() {
    return cooldownRun(kTankGun);
}

tb::TimedRoutine FireButtonScript::JetFireTimer() {
    return cooldownRun(kBombRelease);
}

// One run covers one second and starts the next. With a total of 3 the fill shows 1, 2/3, 1/3 and
// 0 after seconds one to four, so the weapon is ready after total + 1 seconds. The reference must
// outlive the wait, which holds because both tables are static.
tb::TimedRoutine FireButtonScript::cooldownRun(const Weapon& w) {
    setInteractable(this->*w.button, false);
    co_await tb::WaitSeconds{1.0f};
    const float total = static_cast<float>(this->*w.totalTime);
    const float elapsed = static_cast<float>(this->*w.time);
    if (const auto& fill = this->*w.fill) fill->setFillAmount(1.0f - (1.0f / total) * elapsed);
    if (this->*w.time < this->*w.totalTime) {
        this->*w.time += 1;
        startRoutine((this->*w.timer)());
    } else {
        finishCooldown(w);
    }
}

// Sets the whole ready state whatever point the count had reached, which is why OnEnable can use
// it for a cut cooldown.
void FireButtonScript::finishCooldown(const Weapon& w) {
    this->*w.cut = false;
    this->*w.time = this->*w.totalTime;
    if (const auto& fill = this->*w.fill) fill->object().setActive(false);
    this->*w.ready = true;
    setInteractable(this->*w.button, true);
}

tb::TimedRoutine FireButtonScript::ReloadJetYieldReturn() {
    co_await tb::WaitSeconds{1.0f};
    // Cleared before the call: if returning to the tank deactivates this panel, OnDisable must not
    // record the return as cut and repeat it later.
    returnPending_ = false;
    if (reload) reload->ReturnToTank();
}

}  // namespace game
