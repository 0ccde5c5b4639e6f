/*
 * Fills the component registry in one call: the engine's physics, render, UI and audio classes
 * first, then the game's own subsystems, each through its own registration function.
 */
#include "game/game_components.hpp"

#include "engine/audio/audio_components.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/render/render_components.hpp"
#include "engine/ui/ui_components.hpp"

namespace game {

void registerGameComponents() {
    tb::registerPhysicsComponents();
    tb::registerRenderComponents();
    tb::registerUiComponents();
    tb::registerAudioComponents();
    registerFlowComponents();
    registerVehicleComponents();
    registerWeaponComponents();
    registerEnemyComponents();
    registerMenuComponents();
    registerControlComponents();
}

}  // namespace game
