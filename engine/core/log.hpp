#pragma once
// The debug log. Lines go to standard error; tests capture them with LogCapture. Debug lines
// (per-frame readings such as the cannon's angle) reach standard error only in verbose runs.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

enum class LogLevel { Debug, Info, Warning, Error };

namespace log {
void write(LogLevel level, std::string_view line);
inline void debug(std::string_view line) {
    write(LogLevel::Debug, line);
}
inline void info(std::string_view line) {
    write(LogLevel::Info, line);
}
inline void warning(std::string_view line) {
    write(LogLevel::Warning, line);
}
inline void error(std::string_view line) {
    write(LogLevel::Error, line);
}
// Quiet mode keeps info lines off standard error (headless runs, tests); captures still see them.
void setQuiet(bool quiet);
// Verbose mode lets debug lines through to standard error as well.
void setVerbose(bool verbose);
}  // namespace log

// Collects every log line written while it lives (nested captures each see all lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    std::size_t count(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    friend void log::write(LogLevel, std::string_view);
    std::vector<std::string> lines_;
};

}  // namespace tb
