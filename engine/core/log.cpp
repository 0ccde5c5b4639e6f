/*
 * Hands each log line to the living captures first, then decides whether it also goes to standard
 * error. The capture list and the two flags are shared by the whole process.
 */
#include "engine/core/log.hpp"

#include <algorithm>
#include <cstdio>

namespace tb {
namespace {
// The log is process-wide by nature, like standard error itself.
std::vector<LogCapture*>& captures() {
    // Built on first use, so a line logged during static initialisation finds a ready list.
    static std::vector<LogCapture*> list;
    return list;
}
bool& quietFlag() {
    static bool quiet = false;
    return quiet;
}
bool& verboseFlag() {
    static bool verbose = false;
    return verbose;
}
}  // namespace

void log::write(LogLevel level, std::string_view line) {
    for (LogCapture* c : captures())
        c->lines_.emplace_back(line);
    // Any living capture keeps debug and info lines off standard error, even in verbose runs;
    // warnings and errors still print.
    if (level == LogLevel::Debug && (!verboseFlag() || !captures().empty())) return;
    if (level == LogLevel::Info && (quietFlag() || !captures().empty())) return;
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                         : level == LogLevel::Debug   ? "debug: "
                                                      : "";
    // A string_view need not end in a null, so the precision bounds the read.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

void log::setQuiet(bool quiet) {
    quietFlag() = quiet;
}

void log::setVerbose(bool verbose) {
    verboseFlag() = verbose;
}

LogCapture::LogCapture() {
    captures().push_back(this);
}
LogCapture::~LogCapture() {
    std::erase(captures(), this);
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

// Counts matching lines, not occurrences: "aa" in the single line "aa aa" gives 1.
std::size_t LogCapture::count(std::string_view text) const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(),
                      [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

}  // namespace tb
