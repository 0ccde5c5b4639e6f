#pragma once
// The keys the game can bind, named by the label on the key (so an on-screen hint can show it).
#include <cstddef>
#include <optional>
#include <string_view>

namespace tb {

enum class Key {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Left,
    Right,
    Up,
    Down,
    Space,
    Tab,
    Enter,
    Escape,
    Backspace,
    // The main-row key that carries "+" (its own key on some layouts, shift "=" on others).
    Plus,
    Minus,
    KeypadPlus,
    KeypadMinus,
    Count
};

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// "W", "7", "Left", "Space", "KeypadPlus", ...; the names of the input log.
std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);

}  // namespace tb
