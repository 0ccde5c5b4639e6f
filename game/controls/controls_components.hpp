#pragma once
// The keyboard and gamepad controls: bindings of keys and gamepad inputs to the on-screen
// buttons, and the focus of the menus.
namespace game {

void registerControlComponents();

}  // namespace game
