/*
 * Turns the object by a fixed local rotation on each physics tick, 30 degrees about Z or 0.1 about
 * Y, ignoring the step length.
 */
#include "game/enemies/rotateScript.hpp"

#include "engine/core/scene_object.hpp"

namespace game {

namespace {
// Degrees per physics tick.
const tb::Vec3 kSpinAboutZ{0.0f, 0.0f, 30.0f};
const tb::Vec3 kSpinAboutY{0.0f, 0.1f, 0.0f};
}  // namespace

void rotateScript::describe(tb::ClassBuilder<rotateScript>& b) {
    b.field("axisZ", &rotateScript::axisZ);
}

void rotateScript::physicsTick(float) {
    transform().rotateLocal(axisZ ? kSpinAboutZ : kSpinAboutY);
}

}  // namespace game
