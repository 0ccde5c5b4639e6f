#pragma once
// What one JSON file may hold, for every file the game reads (scenes, templates, project and
// ads settings). Authored files nest about fifteen levels and stay below a megabyte; the limits
// keep a damaged or hostile file from exhausting the stack or the memory before it is refused.
#include <cstddef>

namespace tb {

// Arrays and objects inside one another.
inline constexpr std::size_t kJsonMaxDepth = 128;
inline constexpr std::size_t kJsonMaxBytes = std::size_t{16} << 20;

}  // namespace tb
