/*
 * Enabling the component schedules DestroyDecal by name, which destroys the whole decal object.
 */
#include "game/weapons/decalDestroy.hpp"

#include "engine/core/scene.hpp"

namespace game {

void decalDestroy::describe(tb::ClassBuilder<decalDestroy>& b) {
    // This name must match the string OnEnable passes to schedule.
    b.method("DestroyDecal", &decalDestroy::DestroyDecal);
}

void decalDestroy::OnEnable() {
    schedule("DestroyDecal", kLifetime);
}

void decalDestroy::DestroyDecal() {
    scene().destroy(object());
}

}  // namespace game
