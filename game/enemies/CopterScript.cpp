/*
 * Turns the blade, if one is set, by a fixed 25 degrees about its local z axis each physics tick,
 * whatever the step's length.
 */
#include "game/enemies/CopterScript.hpp"

#include "engine/core/scene_object.hpp"

namespace game {

namespace {
const tb::Vec3 kBladeSpin{0.0f, 0.0f, 25.0f};  // degrees per physics tick
}  // namespace

void CopterScript::describe(tb::ClassBuilder<CopterScript>& b) {
    b.field("Blade", &CopterScript::Blade);
}

void CopterScript::physicsTick(float) {
    if (Blade) Blade->transform().rotateLocal(kBladeSpin);
}

}  // namespace game
