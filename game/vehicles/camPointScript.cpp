/*
 * A stay raises the flag and an exit lowers it, so with two objects inside it drops until the next
 * stay.
 */
#include "game/vehicles/camPointScript.hpp"

namespace game {

void camPointScript::triggerStay(tb::Collider& /*other*/) {
    triggerPoint = true;
}

void camPointScript::triggerExit(tb::Collider& /*other*/) {
    triggerPoint = false;
}

}  // namespace game
