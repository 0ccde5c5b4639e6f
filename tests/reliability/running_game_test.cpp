// What the system does to a running game: a second copy started on the same data folder, a
// stop asked for by signal, a file-size limit. The progress saved before is never lost, and
// every run that is let to end saves.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/preference_store.hpp"
#include "tests/reliability/game_process.hpp"
#include "tests/reliability/store_commits.hpp"

namespace {
namespace fs = std::filesystem;
using reliability::commitCount;
using reliability::GameRun;
using reliability::readBytes;
using reliability::runGame;
using reliability::RunningGame;
using reliability::ScratchFolder;

// A headless run far longer than the test, to be stopped on the way.
std::vector<std::string> longRun(const fs::path& data) {
    return {"--headless", "--seconds", "1000000", "--data-dir", data.string()};
}

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Whether the process holds an flock, as the system lists them ("1: FLOCK ADVISORY WRITE <pid>
// <device:inode> 0 EOF"). Looking takes no lock of its own that a starting game could meet.
bool holdsAFileLock(pid_t pid) {
    std::istringstream locks(readBytes("/proc/locks"));
    for (std::string line; std::getline(locks, line);) {
        std::istringstream words(line);
        std::string number, kind, mode, access;
        pid_t holder = 0;
        if (words >> number >> kind >> mode >> access >> holder && kind == "FLOCK" && holder == pid)
            return true;
    }
    return false;
}

// A whole save of the game: what a run's quit writes.
bool holdsASave(const fs::path& store) {
    return tb::PreferenceStore::open(store).hasKey("MapLevel");
}

TEST(TwoCopies, TheSecondSaysTheGameIsRunningAndNeverWritesTheSave) {
    ScratchFolder folder;
    const fs::path data = folder.path() / "data";
    const fs::path store = data / "prefs.db";
    ASSERT_EQ(runGame("--headless --frames 5 --data-dir " + quoted(data)).exitCode, 0);
    ASSERT_TRUE(holdsASave(store));

    RunningGame first(longRun(data), folder.path() / "first.log");
    ASSERT_TRUE(first.waitUntil([&] { return holdsAFileLock(first.pid()); }))
        << readBytes(folder.path() / "first.log");
    // Held still, so any change of the file is the second copy's.
    first.signal(SIGSTOP);
    const std::string saved = readBytes(store);

    const GameRun headless = runGame("--headless --frames 5 --data-dir " + quoted(data));
    EXPECT_EQ(headless.exitCode, 2) << headless.output;
    EXPECT_EQ(headless.output, "towerbreaker: the game is already running with the data folder " +
                                   quoted(data) + "\n");

    const GameRun windowed = runGame("--frames 5 --data-dir " + quoted(data));
    EXPECT_EQ(windowed.exitCode, 0) << windowed.output;
    EXPECT_NE(windowed.output.find("already running with the data folder " + quoted(data) +
                                   "; this copy plays without saving"),
              std::string::npos)
        << windowed.output;
    EXPECT_NE(windowed.output.find("ran 5 frames"), std::string::npos) << windowed.output;
    EXPECT_EQ(readBytes(store), saved) << "the second copy wrote the save";

    // Killed outright, the first copy leaves the folder to the next run.
    first.signal(SIGKILL);
    first.finish();
    const GameRun next = runGame("--headless --frames 5 --data-dir " + quoted(data));
    EXPECT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(next.output.find("already running"), std::string::npos) << next.output;
}

class StopSignal : public ::testing::TestWithParam<int> {};

TEST_P(StopSignal, EndsAHeadlessRunWithASave) {
    ScratchFolder folder;
    const fs::path data = folder.path() / "data";
    const fs::path store = data / "prefs.db";
    // A trip to the background early on saves: from then on the run is playing with the
    // player's profile, which its end saves again.
    const fs::path input = folder.write("away.input", "5 app background\n6 app foreground\n");
    std::vector<std::string> arguments = longRun(data);
    arguments.insert(arguments.end(), {"--input", input.string()});
    RunningGame game(arguments, folder.path() / "game.log");
    // The table, then the save of the trip.
    ASSERT_TRUE(game.waitUntil([&] { return commitCount(store) >= 2; }))
        << readBytes(folder.path() / "game.log");
    const std::uint32_t commits = commitCount(store);
    game.signal(GetParam());
    const GameRun run = game.finish();
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("towerbreaker: ran "), std::string::npos) << run.output;
    EXPECT_GT(commitCount(store), commits) << "the end of the run did not save: " << run.output;
    EXPECT_TRUE(holdsASave(store));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) {
                             return std::string(info.param == SIGINT ? "Interrupt" : "Terminate");
                         });

TEST(FileSizeLimit, FailsTheSaveWithItsMessageAndTheRunPlaysOn) {
    ScratchFolder folder;
    const fs::path data = folder.path() / "data";
    const fs::path store = data / "prefs.db";
    ASSERT_EQ(runGame("--headless --frames 5 --data-dir " + quoted(data)).exitCode, 0);
    const std::string saved = readBytes(store);

    // Smaller than one page of the store's journal: the quit's save cannot be written.
    RunningGame game({"--headless", "--frames", "30", "--data-dir", data.string()},
                     folder.path() / "game.log", 2048);
    const GameRun run = game.finish();
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("could not save to " + quoted(store)), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("ran 30 frames"), std::string::npos) << run.output;
    EXPECT_EQ(readBytes(store), saved);
}

}  // namespace
