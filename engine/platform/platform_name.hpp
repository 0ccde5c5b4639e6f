#pragma once
// The name of the system the game runs on, as the ads service and the log give it ("Linux",
// "Emscripten" in a browser).
#include <string>

namespace tb {

std::string platformName();

}  // namespace tb
