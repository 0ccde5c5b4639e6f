#pragma once
// A decorative prop that spins its own object on every physics tick, so its speed is the same
// at any frame rate.
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"

namespace game {

class rotateScript : public tb::ComponentOf<rotateScript> {
public:
    bool axisZ = false;  // spin about the local Z axis instead of the local Y axis

    static void describe(tb::ClassBuilder<rotateScript>& b);

    void physicsTick(float step) override;
};

}  // namespace game
