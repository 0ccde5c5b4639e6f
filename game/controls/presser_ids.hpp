#pragma once
// Who presses an on-screen button: pointers are 0 (the mouse) and up (fingers); the game's own
// pressers, keys and gamepads, take negative ids so that none is ever taken for a finger.
#include <cstdint>

namespace game {

// The focus of the keyboard and gamepad menus.
inline constexpr int kFocusPresser = -1;

// A binding, by its object and its place among the bindings on that object.
inline int bindingPresser(std::uint64_t objectId, int index) {
    constexpr std::uint64_t kObjects = 1u << 26;
    constexpr int kPerObject = 16;
    return -16 - static_cast<int>(objectId % kObjects) * kPerObject - index % kPerObject;
}

}  // namespace game
