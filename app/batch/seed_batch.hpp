#pragma once
// Many headless autopilot games at once: `--seeds A-B --jobs N` plays each seed in its own
// process (this executable again, with --seed and a fresh data folder), N at a time, and prints
// one line per seed, in seed order, and a total. Native builds only: a page has no processes.
#include <span>
#include <string_view>

#include "app/command_line.hpp"

namespace tb {

// args are the words after the program name, as parsed into options (which has seeds set).
// Exit code 0 when every game ran to its end, 1 when one failed.
int runSeedBatch(std::span<const std::string_view> args, const Options& options);

}  // namespace tb
