#pragma once
// The four hold-to-drive buttons' actions: each finds the TankScript of the vehicle the camera rig
// follows and passes its press (true) or release (false) on. With the jet in play a press does
// nothing. A release also reaches the tank its press went to, so a button let go after a vehicle
// switch or a hidden panel does not leave that tank driving by itself.
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace tb {
template <class T>
class ClassBuilder;
}

namespace game {

class CameraScript;
class TankScript;

class MoveScript : public tb::ComponentOf<MoveScript> {
public:
    static void describe(tb::ClassBuilder<MoveScript>& b);

    tb::Ref<game::CameraScript> CameraScript;

    void ForwardVoid(bool forward);
    void BackVoid(bool back);
    void LeftVoid(bool left);
    void RightVoid(bool right);

private:
    using Setter = void (TankScript::*)(bool);
    void pass(bool held, Setter setter, tb::Ref<TankScript>& pressedOn);
    TankScript* drivenTank() const;

    // The tank each button's last press went to.
    tb::Ref<TankScript> forwardTank_;
    tb::Ref<TankScript> backTank_;
    tb::Ref<TankScript> leftTank_;
    tb::Ref<TankScript> rightTank_;
};

}  // namespace game
