/*
 * Runs one parameterized check over a table of overrides and environments, comparing the folder
 * that is picked, and the prefs.db path inside it, with the expected ones.
 */
#include "engine/platform/data_paths.hpp"

#include <gtest/gtest.h>

namespace tb {
namespace {

struct DataPathCase {
    const char* name;
    std::optional<std::filesystem::path> overrideDir;
    DataPathEnvironment environment;
    std::filesystem::path expected;
};

class DataPathTest : public ::testing::TestWithParam<DataPathCase> {};

TEST_P(DataPathTest, PicksTheSaveFolder) {
    const DataPathCase& c = GetParam();
    EXPECT_EQ(dataDirectory(c.overrideDir, c.environment), c.expected);
    // The store path must follow the same choice as the folder: the override "saves" has to give
    // "saves/prefs.db".
    EXPECT_EQ(preferenceStorePath(c.overrideDir, c.environment), c.expected / "prefs.db");
}

// The rows go down the order of precedence: an override wins even when it is relative, then an
// absolute first environment path, then .local/share under the second, and with both empty a bare
// relative folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataPathTest,
    ::testing::Values(
        DataPathCase{"Override", "/tmp/run 1", {"/xdg", "/home/p"}, "/tmp/run 1"},
        DataPathCase{"RelativeOverride", "saves", {"/xdg", "/home/p"}, "saves"},
        DataPathCase{"XdgDataHome", std::nullopt, {"/xdg", "/home/p"}, "/xdg/towerbreaker"},
        DataPathCase{"NoXdg", std::nullopt, {"", "/home/p"}, "/home/p/.local/share/towerbreaker"},
        DataPathCase{"RelativeXdgIsIgnored",
                     std::nullopt,
                     {"data", "/home/p"},
                     "/home/p/.local/share/towerbreaker"},
        DataPathCase{"NoHome", std::nullopt, {"", ""}, "towerbreaker"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tb
