#pragma once

namespace game {
// Adds this subsystem's components to the component registry.
void registerWeaponComponents();
}  // namespace game
