/*
 * Enters the control components in the engine's shared registry, each under its class name, when
 * registerControlComponents is called.
 */
#include "game/controls/controls_components.hpp"

#include "engine/core/reflection.hpp"
#include "game/controls/ControlBinding.hpp"
#include "game/controls/MenuFocus.hpp"
#include "game/controls/PlayControlsLayout.hpp"

namespace game {

void registerControlComponents() {
    auto& registry = tb::ComponentRegistry::instance();
    registry.add<ControlBinding>("ControlBinding");
    registry.add<MenuFocus>("MenuFocus");
    registry.add<PlayControlsLayout>("PlayControlsLayout");
}

}  // namespace game
