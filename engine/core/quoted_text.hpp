#pragma once
// Text from outside the game (a file, the command line) as a message shows it.
#include <string>
#include <string_view>

namespace tb {

// In single quotes; a text longer than a message line can hold (a damaged or hostile file's
// word) is cut short with its length, never inside a UTF-8 character:
// 'xxxx...' (50000000 bytes).
std::string quotedExcerpt(std::string_view text);

}  // namespace tb
