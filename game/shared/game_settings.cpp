/*
 * Moves the player's settings between a GameSettings value and the preference store, and words
 * them for display. Reading starts from the platform's defaults and lets each valid stored value
 * replace its field; faults gather in one list that ends in a single warning. Enums are stored as
 * their position and booleans as 0 or 1, so reordering an enum would change what existing stores
 * mean.
 */
#include "game/shared/game_settings.hpp"

#include <optional>
#include <vector>

#include "engine/core/log.hpp"

namespace game {
namespace keys = settings_keys;

namespace {

// The stored value of `key`: none when it is absent; a failure naming the key and its value when
// it is out of lo..hi.
tb::Result<std::optional<int>> storedIn(const tb::PreferenceStore& store, std::string_view key,
                                        int lo, int hi) {
    // An absent key is a success holding no value, which keeps it apart from a fault and out of
    // the warning.
    if (!store.hasKey(key)) return std::optional<int>();
    const int value = store.getInt(key);
    if (value >= lo && value <= hi) return std::optional<int>(value);
    // A stored volume of 130 fails the range 0 to 100 and becomes "settings.musicVolume = 130".
    return tb::fail(std::string(key) + " = " + std::to_string(value));
}

// The value in range, if any; an out-of-range one is added to `wrong`.
std::optional<int> inRange(tb::Result<std::optional<int>> stored, std::vector<std::string>& wrong) {
    // Success may still carry an empty optional; it passes through and adds nothing to the list.
    if (stored) return *stored;
    wrong.push_back(stored.error());
    return std::nullopt;
}

// `last` must be the enum's highest value, because the check against 0 to `last` is what makes the
// cast land on a named value. With ControlSize::Large, 2 is accepted, while 3 is reported and
// leaves `into` as it was.
template <class Enum>
void readEnum(const tb::PreferenceStore& store, std::string_view key, Enum last, Enum& into,
              std::vector<std::string>& wrong) {
    if (auto v = inRange(storedIn(store, key, 0, static_cast<int>(last)), wrong))
        into = static_cast<Enum>(*v);
}

void readBool(const tb::PreferenceStore& store, std::string_view key, bool& into,
              std::vector<std::string>& wrong) {
    // A stored 2 is reported, not taken as true.
    if (auto v = inRange(storedIn(store, key, 0, 1), wrong)) into = *v == 1;
}

void readVolume(const tb::PreferenceStore& store, std::string_view key, int& into,
                std::vector<std::string>& wrong) {
    // Values between the steps, such as 45, are in range and kept.
    if (auto v = inRange(storedIn(store, key, 0, 100), wrong)) into = *v;
}

}  // namespace

GameSettings defaultSettings() {
    GameSettings settings;
#ifdef __EMSCRIPTEN__
    settings.graphics = GraphicsLevel::Medium;
#else
    settings.graphics = GraphicsLevel::High;
#endif
    return settings;
}

GameSettings readSettings(const tb::PreferenceStore& store) {
    GameSettings s = defaultSettings();
    std::vector<std::string> wrong;
    readVolume(store, keys::musicVolume, s.musicVolume, wrong);
    readVolume(store, keys::effectsVolume, s.effectsVolume, wrong);
    readEnum(store, keys::driveControl, DriveControl::Both, s.driveControl, wrong);
    readBool(store, keys::leftHanded, s.leftHanded, wrong);
    readEnum(store, keys::controlSize, ControlSize::Large, s.controlSize, wrong);
    readBool(store, keys::vibration, s.vibration, wrong);
    readEnum(store, keys::graphics, GraphicsLevel::High, s.graphics, wrong);
    readBool(store, keys::showFrameRate, s.showFrameRate, wrong);
    if (!wrong.empty()) {
        std::string line =
            "settings: out of range in " + store.file().string() + ", their defaults are used:";
        // Only the first fault follows the colon directly; later ones get a comma before them.
        for (std::size_t i = 0; i < wrong.size(); ++i)
            line += (i ? ", " : " ") + wrong[i];
        tb::log::warning(line);
    }
    return s;
}

// Defaults are written too, so from then on the stored values, not the platform's defaults, decide
// what readSettings returns.
void writeSettings(tb::PreferenceStore& store, const GameSettings& s) {
    store.setInt(keys::musicVolume, s.musicVolume);
    store.setInt(keys::effectsVolume, s.effectsVolume);
    store.setInt(keys::driveControl, static_cast<int>(s.driveControl));
    store.setInt(keys::leftHanded, s.leftHanded ? 1 : 0);
    store.setInt(keys::controlSize, static_cast<int>(s.controlSize));
    store.setInt(keys::vibration, s.vibration ? 1 : 0);
    store.setInt(keys::graphics, static_cast<int>(s.graphics));
    store.setInt(keys::showFrameRate, s.showFrameRate ? 1 : 0);
}

std::string_view nameOf(DriveControl control) {
    switch (control) {
        case DriveControl::Joystick:
            return "JOYSTICK";
        case DriveControl::Buttons:
            return "BUTTONS";
        case DriveControl::Both:
            return "BOTH";
    }
    // Reached only by a value outside the enum. With no default label in the switch, a compiler
    // that checks enum switches can point out a new value that has no word.
    return "";
}

std::string_view nameOf(ControlSize size) {
    switch (size) {
        case ControlSize::Small:
            return "SMALL";
        case ControlSize::Medium:
            return "MEDIUM";
        case ControlSize::Large:
            return "LARGE";
    }
    return "";
}

std::string_view nameOf(GraphicsLevel level) {
    switch (level) {
        case GraphicsLevel::Low:
            return "LOW";
        case GraphicsLevel::Medium:
            return "MEDIUM";
        case GraphicsLevel::High:
            return "HIGH";
    }
    return "";
}

std::string onOff(bool on) {
    return on ? "ON" : "OFF";
}

std::string percent(int volume) {
    return std::to_string(volume) + "%";
}

}  // namespace game
