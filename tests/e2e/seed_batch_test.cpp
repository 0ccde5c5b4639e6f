// `--seeds A-B --jobs N`: each seed is a game of its own process and folder, one line each in
// seed order, then the total; a game that fails makes the batch fail.
#include <gtest/gtest.h>

#include <regex>

#include "tests/e2e/game_runs.hpp"

namespace tb::e2e {
namespace {

TEST(SeedBatch, PlaysEachSeedInItsOwnGameAndAddsThemUp) {
    const GameRun run = runGame("--headless --autopilot --frames 120 --seeds 3-5 --jobs 2");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::regex seedLine(R"(seed (\d+): campaign complete no, .* 2\.00 s in 120 frames, )");
    std::vector<std::string> seeds;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        if (std::smatch m; std::regex_search(line, m, seedLine)) seeds.push_back(m[1]);
    EXPECT_EQ(seeds, (std::vector<std::string>{"3", "4", "5"})) << run.output;
    EXPECT_NE(run.output.find("total: 3 games on 2 jobs, 0 campaigns complete, 0 failed, 6.00 s "
                              "of game time"),
              std::string::npos)
        << run.output;
}

TEST(SeedBatch, AGameThatCannotStartFailsTheBatch) {
    const GameRun run = runGame("--headless --autopilot --frames 60 --seeds 1-2",
                                "TB_ASSET_DIR=/nonexistent/assets");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("seed 1: failed (exit code"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("2 failed"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace tb::e2e
