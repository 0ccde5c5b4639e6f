// The command line as a player or a script could type it: one argument per line of the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.hpp"
#include "tests/fuzz/fuzz_check.hpp"

// Splits the input at newlines into arguments, parses them and checks one of two outcomes. A
// rejection must be a single line with the program's prefix and a reason; an acceptance must hold
// values above 0 and come out equal when the same arguments are parsed again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    // The bound is <= so that the piece after the last newline counts even when empty: "a\n" gives
    // "a" and "", and no input gives one empty argument.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const tb::CommandLine parsed = tb::parseCommandLine(args);
    if (!parsed.ok()) {
        tb::fuzz::require(parsed.error.rfind("towerbreaker: ", 0) == 0,
                          "a rejection names the program first");
        // The prefix is 14 characters long, so a longer message has something after it.
        tb::fuzz::require(parsed.error.size() > 14 && parsed.error.find('\n') == std::string::npos,
                          "a rejection is one line that says why");
        return 0;
    }
    const tb::Options& o = parsed.options;
    tb::fuzz::require(!o.frames || *o.frames > 0, "accepted frames are above 0");
    tb::fuzz::require(!o.seconds || *o.seconds > 0, "accepted seconds are above 0");
    tb::fuzz::require(o.screenshotEvery > 0, "accepted screenshot spacing is above 0");
    tb::fuzz::require(tb::parseCommandLine(args).options == o, "parsing is repeatable");
    return 0;
}
