// Recorded input files, as a player's replay or an edited scenario file can hold them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/input_log.hpp"
#include "tests/fuzz/fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tb::Result<tb::InputLog> parsed = tb::parseInputLog(text, "fuzz.input");
    if (!parsed.ok()) {
        tb::fuzz::require(parsed.error().rfind("fuzz.input:", 0) == 0 &&
                              parsed.error().size() > std::string_view("fuzz.input:1: ").size(),
                          "a rejection names the file, the line and the reason");
        return 0;
    }
    // What was read writes back as lines that read as the same events.
    const std::string written = tb::formatInputLog(parsed.value());
    const tb::Result<tb::InputLog> again = tb::parseInputLog(written, "written.input");
    tb::fuzz::require(again.ok(), "a written log reads back");
    tb::fuzz::require(again.value() == parsed.value(),
                      "a written log reads back as the same events");
    return 0;
}
