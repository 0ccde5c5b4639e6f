/*
 * Translates keys to names and back through one table, so that a key's name in a log reads back as
 * the same key.
 */
#include "engine/input/key.hpp"

#include <array>

#include "engine/input/name_table.hpp"

namespace tb {
namespace {
// Indexed by the value of Key, so the names must stand in the order of its enumerators; one out of
// place would mislabel keys.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "A",    "B",     "C",          "D",           "E",     "F",   "G",     "H",      "I",
    "J",    "K",     "L",          "M",           "N",     "O",   "P",     "Q",      "R",
    "S",    "T",     "U",          "V",           "W",     "X",   "Y",     "Z",      "0",
    "1",    "2",     "3",          "4",           "5",     "6",   "7",     "8",      "9",
    "Left", "Right", "Up",         "Down",        "Space", "Tab", "Enter", "Escape", "Backspace",
    "Plus", "Minus", "KeypadPlus", "KeypadMinus",
};
}  // namespace

std::string_view keyName(Key key) {
    return kNames[static_cast<std::size_t>(key)];
}

std::optional<Key> keyFromName(std::string_view name) {
    return enumFromName<Key>(kNames, name);
}

}  // namespace tb
