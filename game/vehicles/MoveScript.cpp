/*
 * The four direction calls share pass, which sets or clears one flag on the tank that the camera
 * rig follows. Each direction remembers the tank it was pressed on, so that a release still
 * reaches it after a change of vehicle.
 */
#include "game/vehicles/MoveScript.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "game/vehicles/CameraScript.hpp"
#include "game/vehicles/TankScript.hpp"

namespace game {

void MoveScript::describe(tb::ClassBuilder<MoveScript>& b) {
    b.field("CameraScript", &MoveScript::CameraScript)
        .method("ForwardVoid", &MoveScript::ForwardVoid)
        .method("BackVoid", &MoveScript::BackVoid)
        .method("LeftVoid", &MoveScript::LeftVoid)
        .method("RightVoid", &MoveScript::RightVoid);
}

// Also null when the vehicle followed has no TankScript, so callers must test the result.
TankScript* MoveScript::drivenTank() const {
    if (!CameraScript || !CameraScript->RunTank) return nullptr;
    return CameraScript->RunTank->getComponent<TankScript>();
}

void MoveScript::pass(bool held, Setter setter, tb::Ref<TankScript>& pressedOn) {
    TankScript* tank = drivenTank();
    if (held) {
        if (!tank) return;
        (tank->*setter)(true);
        pressedOn = tank;
        return;
    }
    if (tank) (tank->*setter)(false);
    // If forward is pressed on one tank and released after a switch to another, both are cleared;
    // otherwise the first would keep its flag set. A tank destroyed meanwhile leaves the reference
    // empty and is skipped.
    if (pressedOn && pressedOn.get() != tank) (pressedOn.get()->*setter)(false);
    pressedOn = nullptr;
}

void MoveScript::ForwardVoid(bool forward) {
    pass(forward, &TankScript::SetForward, forwardTank_);
}
void MoveScript::BackVoid(bool back) {
    pass(back, &TankScript::SetBack, backTank_);
}
void MoveScript::LeftVoid(bool left) {
    pass(left, &TankScript::SetLeft, leftTank_);
}
void MoveScript::RightVoid(bool right) {
    pass(right, &TankScript::SetRight, rightTank_);
}

}  // namespace game
