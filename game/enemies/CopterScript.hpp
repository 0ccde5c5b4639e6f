#pragma once
// Spins a rotor blade on every physics tick.
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"

namespace game {

class CopterScript : public tb::ComponentOf<CopterScript> {
public:
    tb::Ref<tb::SceneObject> Blade;

    static void describe(tb::ClassBuilder<CopterScript>& b);

    void physicsTick(float step) override;
};

}  // namespace game
