#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"

namespace tb {
namespace {

struct StderrCase {
    LogLevel level;
    bool quiet;
    bool verbose;
    std::string expected;  // what reaches standard error; empty for nothing
};

class LogStderrTest : public ::testing::TestWithParam<StderrCase> {
protected:
    void TearDown() override {
        log::setQuiet(false);
        log::setVerbose(false);
    }
};

// Per-frame readings (the cannon's angle, the joystick, a tower's damage) are debug lines: a
// normal run keeps them off the terminal, --verbose shows them.
TEST_P(LogStderrTest, ReachesTheTerminalOnlyWhereItsLevelIsShown) {
    const StderrCase& c = GetParam();
    log::setQuiet(c.quiet);
    log::setVerbose(c.verbose);
    ::testing::internal::CaptureStderr();
    log::write(c.level, "damage 40");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LogStderrTest,
    ::testing::Values(StderrCase{LogLevel::Debug, false, false, ""},
                      StderrCase{LogLevel::Debug, true, false, ""},
                      StderrCase{LogLevel::Debug, false, true, "debug: damage 40\n"},
                      StderrCase{LogLevel::Debug, true, true, "debug: damage 40\n"},
                      StderrCase{LogLevel::Info, false, false, "damage 40\n"},
                      StderrCase{LogLevel::Info, true, false, ""},
                      StderrCase{LogLevel::Warning, true, false, "warning: damage 40\n"}));

TEST(LogCaptureTest, SeesDebugLinesWithoutVerbose) {
    LogCapture capture;
    log::debug("(0.50, -1.00)");
    EXPECT_TRUE(capture.contains("(0.50, -1.00)"));
}

}  // namespace
}  // namespace tb
