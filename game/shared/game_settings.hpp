#pragma once
// The player's settings: volumes, which drive control shows, left-handed play, the size of the
// play controls, vibration, graphics and the frame-rate counter. A plain value, stored in the
// preference store beside the progress under keys of its own ("settings." and a name), which
// this file alone reads and writes. Every setting has a default; a stored value that is out of
// its range (an edited or damaged store) gives that default, and the read logs one line.
#include <string>
#include <string_view>

#include "engine/platform/preference_store.hpp"
#include "engine/render/graphics_quality.hpp"

namespace game {

enum class DriveControl { Joystick, Buttons, Both };
enum class ControlSize { Small, Medium, Large };
// The renderer's own quality levels, so the setting reaches it without a translation.
using GraphicsLevel = tb::GraphicsQuality;

struct GameSettings {
    static constexpr int kVolumeStep = 10;  // percent per press
    int musicVolume = 100;                  // percent, 0..100
    int effectsVolume = 100;                // percent, 0..100
    DriveControl driveControl = DriveControl::Joystick;
    bool leftHanded = false;
    ControlSize controlSize = ControlSize::Medium;
    bool vibration = true;
    GraphicsLevel graphics = GraphicsLevel::High;
    bool showFrameRate = false;

    bool operator==(const GameSettings&) const = default;
};

namespace settings_keys {
inline constexpr std::string_view musicVolume = "settings.musicVolume";
inline constexpr std::string_view effectsVolume = "settings.effectsVolume";
inline constexpr std::string_view driveControl = "settings.driveControl";
inline constexpr std::string_view leftHanded = "settings.leftHanded";
inline constexpr std::string_view controlSize = "settings.controlSize";
inline constexpr std::string_view vibration = "settings.vibration";
inline constexpr std::string_view graphics = "settings.graphics";
inline constexpr std::string_view showFrameRate = "settings.showFrameRate";
}  // namespace settings_keys

// What a device gets before the player chooses: high graphics on a desktop, medium in a
// (phone's) browser; everything else as GameSettings says.
GameSettings defaultSettings();

// The stored settings; a key that is absent gives its default silently, one out of range gives
// its default and is named in the one log line the read then writes.
GameSettings readSettings(const tb::PreferenceStore& store);

// Sets every key in the store; they reach the disk with the store's next save.
void writeSettings(tb::PreferenceStore& store, const GameSettings& settings);

// The words the settings screen shows for a value ("JOYSTICK", "ON", "70%").
std::string_view nameOf(DriveControl control);
std::string_view nameOf(ControlSize size);
std::string_view nameOf(GraphicsLevel level);
std::string onOff(bool on);
std::string percent(int volume);

}  // namespace game
