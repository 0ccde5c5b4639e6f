#pragma once

namespace game {

// Adds every component class of the game, and of the engine, to the component registry.
void registerGameComponents();

// One per subsystem folder.
void registerFlowComponents();
void registerVehicleComponents();
void registerWeaponComponents();
void registerEnemyComponents();
void registerMenuComponents();
// Keys and gamepads on the on-screen controls (game/controls).
void registerControlComponents();

}  // namespace game
