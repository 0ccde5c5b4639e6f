// A recorded autopilot run replayed with the same seed on the fixed frame step plays the very
// same game: the same summary (money, towers, deaths, the tank's final position, the frames),
// and the same save on disk.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/preference_store.hpp"
#include "game/flow/saved_progress.hpp"
#include "tests/e2e/game_runs.hpp"

namespace tb::e2e {
namespace {

namespace keys = game::progress_keys;

// Everything but the wall time, which is the machine's.
std::map<std::string, std::string> repeatable(std::map<std::string, std::string> summary) {
    summary.erase("wall time");
    return summary;
}

// A key that is absent reads as -1, which keeps it apart from a stored 0 when two saves are
// compared.
std::map<std::string, int> savedValues(const fs::path& dataDir) {
    const PreferenceStore store = PreferenceStore::open(dataDir / "prefs.db");
    std::map<std::string, int> out;
    for (std::string_view key :
         {keys::AttackBonusLevel, keys::DefenseBonusLevel, keys::SpeedBonusLevel,
          keys::MoneyBonusLevel, keys::UserMoney, keys::TankLevel, keys::BombCount,
          keys::TankHealth[0], keys::TankHealth[1], keys::TankHealth[2], keys::MapLevel,
          keys::lockMaps})
        out[std::string(key)] = store.getInt(key, -1);
    return out;
}

// A file that cannot be opened yields an empty string, so the searches in the log then fail as
// expectations.
std::string fileText(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One recording is made for the whole suite and shared by its tests, since a run of the game is
// costly. Each replay reads that same input file but writes to a save folder of its own, so it
// starts without the progress left by another run.
class Replay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<ScratchFolder>("replay");
        recorded_ = runGame("--headless --autopilot --seed 7 --seconds 150 --record " +
                            quoted(*folder_ / "run.input") + " --data-dir " +
                            quoted(*folder_ / "recorded"));
    }
    // Deletes the folder with the recording and all saves once the last test is done.
    static void TearDownTestSuite() { folder_.reset(); }

    // `extra` is joined directly to the quoted path, so it must be empty or begin with a space.
    static GameRun replay(const std::string& extra, const std::string& saveName) {
        return runGame("--headless --seed 7 --input " + quoted(*folder_ / "run.input") + extra +
                       " --data-dir " + quoted(*folder_ / saveName));
    }

    static std::unique_ptr<ScratchFolder> folder_;
    static GameRun recorded_;
};

std::unique_ptr<ScratchFolder> Replay::folder_;
GameRun Replay::recorded_;

TEST_F(Replay, TheRecordingHoldsTouchesAndKeysAndEndsWithTheQuit) {
    ASSERT_EQ(recorded_.exitCode, 0) << recorded_.output;
    const std::string log = fileText(*folder_ / "run.input");
    EXPECT_NE(log.find(" pointer 1 press "), std::string::npos) << "taps on the buttons";
    EXPECT_NE(log.find(" key down W"), std::string::npos) << "driving";
    // The log ends in a newline, so the search starts one character before it and finds the
    // newline that precedes the last line; the text after that is the last line.
    EXPECT_EQ(log.substr(log.rfind('\n', log.size() - 2) + 1), "9000 quit\n")
        << "150 seconds of 60 frames end at frame 9000";
}

TEST_F(Replay, AReplayReproducesTheRecordedRunExactly) {
    ASSERT_EQ(recorded_.exitCode, 0) << recorded_.output;
    // Two runs in which nothing was destroyed could agree without proving much, so the recording
    // must hold some fighting.
    ASSERT_NE(recorded_["towers destroyed"], "0") << "a run worth replaying: " << recorded_.output;
    const GameRun replayed = replay("", "replayed");
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(repeatable(replayed.summary), repeatable(recorded_.summary)) << replayed.output;
    EXPECT_EQ(savedValues(*folder_ / "replayed"), savedValues(*folder_ / "recorded"));
}

// With both an input file and the autopilot flag, the recorded input alone must drive the game;
// extra input from the autopilot would be likely to change the summary.
TEST_F(Replay, TheAutopilotStaysOutOfAReplay) {
    const GameRun replayed = replay(" --autopilot", "with-autopilot");
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(repeatable(replayed.summary), repeatable(recorded_.summary)) << replayed.output;
}

}  // namespace
}  // namespace tb::e2e
