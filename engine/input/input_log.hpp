#pragma once
// Recorded input: every event with the frame it arrived in, as a small text file, so a play
// session can be replayed frame by frame and scenario tests can be written by hand.
//
// One event per line, the frame number first; frames never go back. Blank lines and lines
// starting with '#' are skipped. Names are those of keyName(), gamepadButtonName() and
// gamepadAxisName(); positions are window pixels; numbers are written so they read back exactly.
//
//   <frame> key down|up <key>                        120 key down W
//   <frame> pointer <id> press|drag|release <x> <y>  130 pointer 1 press 640 360
//   <frame> pointer <id> cancel                      135 pointer 1 cancel
//   <frame> wheel <steps>                            136 wheel -1
//   <frame> gamepad button down|up <button>          137 gamepad button down A
//   <frame> gamepad axis <axis> <-32768..32767>      138 gamepad axis LeftY -32768
//   <frame> gamepad removed                          139 gamepad removed
//   <frame> focus lost|gained                        140 focus lost
//   <frame> app background|foreground                141 app background
//   <frame> quit                                     142 quit
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.hpp"
#include "engine/input/input_event.hpp"

namespace tb {

using FrameNumber = std::uint64_t;

// The last frame a line may name: as many frames as a run can be given, over a year at 60 a
// second. A later one would keep its replay going for ever.
inline constexpr FrameNumber kLastLoggedFrame = 2147483647;
// A recording's limits: hours of play fit, and a damaged or hostile file is refused before it
// fills the memory.
inline constexpr std::uintmax_t kMaxInputLogBytes = std::uintmax_t{32} << 20;
inline constexpr std::size_t kMaxInputLineBytes = 4096;

struct LoggedInput {
    FrameNumber frame;
    InputEvent event;
    friend bool operator==(const LoggedInput&, const LoggedInput&) = default;
};

using InputLog = std::vector<LoggedInput>;

// The event part of a line: "key down W".
std::string formatInputEvent(const InputEvent& event);
// Whole lines, each ending in a newline.
std::string formatInputLog(std::span<const LoggedInput> log);

// The events of a recording; a failure is "<source>:<line>: <reason>" for the first damaged line
// (source names the file in error messages).
Result<InputLog> parseInputLog(std::string_view text, std::string_view source);
// Reads a recording line by line within the limits above. A missing, unreadable or too large
// file, or a folder, is refused with a message that names it.
Result<InputLog> readInputLogFile(const std::filesystem::path& file);

}  // namespace tb
