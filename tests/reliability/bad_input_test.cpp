// The towerbreaker executable handed what a player, a script or a broken install can hand it:
// bad flags and values, unreadable input files, outputs it cannot write, missing or broken
// assets. Each ends the run with one clear message and exit code 2, never a crash; a save folder
// that cannot be used is said once and play goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/reliability/game_process.hpp"

namespace {
namespace fs = std::filesystem;
using reliability::GameRun;
using reliability::RunAs;
using reliability::runGame;
using reliability::ScratchFolder;

// Passes when the game ended by itself with exit code 2, and its output starts with the program's
// name and contains the given text. A run ended by a signal is told apart from one with a wrong
// exit code. The checks are EXPECTs, so one call can report several mismatches, each with the
// whole output.
void expectRejected(const GameRun& run, const std::string& says) {
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_EQ(run.exitCode, 2) << run.output;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(run.output.rfind("towerbreaker: ", 0), 0u) << run.output;
    EXPECT_NE(run.output.find(says), std::string::npos) << run.output;
}

// One row of the flag table. The name becomes the end of the test's name, where gtest takes only
// letters, digits and underscores; says is a fragment to find in the output and need not be the
// whole message.
struct FlagCase {
    const char* name;
    const char* arguments;
    const char* says;
};

class BadCommandLine : public ::testing::TestWithParam<FlagCase> {};

TEST_P(BadCommandLine, SaysWhatIsWrongInOneLineAndExitsWithTwo) {
    const GameRun run = runGame(GetParam().arguments);
    expectRejected(run, GetParam().says);
    // The first newline must also be the last character. Empty output would make both sides npos;
    // the prefix check in expectRejected is what fails that.
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line: " << run.output;
}

// Several rows differ in why the number is bad. 99999999999 is above 2147483647, the largest
// 32-bit signed integer. 1e400 is too large for a double, while 1e23 fits in one and is refused
// against the limit of 35791394. The standard conversions accept nan as a floating-point value, so
// it needs a refusal of its own. -5 is joined to its flag with = and -1 follows as a separate
// word, so a minus sign is tried in both forms.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLine,
    ::testing::Values(
        FlagCase{"UnknownFlag", "--no-such-flag", "unknown option '--no-such-flag'"},
        FlagCase{"ShortFlag", "-h", "unknown option '-h'"},
        FlagCase{"StrayWord", "--headless play", "unexpected argument 'play'"},
        FlagCase{"MissingValue", "--headless --frames", "--frames is missing its value"},
        FlagCase{"ZeroFrames", "--frames 0", "--frames needs a whole number above 0, got '0'"},
        FlagCase{"NegativeFrames", "--frames=-5", "got '-5'"},
        FlagCase{"WordForFrames", "--frames ten", "got 'ten'"},
        FlagCase{"TooManyFrames", "--frames 99999999999", "no larger than 2147483647"},
        FlagCase{"NotANumberOfSeconds", "--seconds nan", "--seconds needs a number of seconds"},
        FlagCase{"EndlessSeconds", "--seconds 1e400", "got '1e400'"},
        FlagCase{"SecondsThatNeverEnd", "--seconds 1e23", "no larger than 35791394, got '1e23'"},
        FlagCase{"NegativeSeed", "--seed -1", "--seed needs a whole number from 0"},
        FlagCase{"EmptyDataDir", "--data-dir=", "--data-dir needs a folder, got ''"},
        FlagCase{"ValueForASwitch", "--headless=yes", "--headless takes no value, got 'yes'"},
        FlagCase{"ZeroScreenshotSpacing", "--screenshot-every 0", "--screenshot-every needs"},
        FlagCase{"UnknownAdsMode", "--ads-test-mode maybe", "needs on or off, got 'maybe'"},
        FlagCase{"UnknownAdsFailure", "--ads-fail everything", "needs init, load or show"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BadInputFile, AMissingOrDamagedRecordingIsNamedWithItsLine) {
    ScratchFolder folder;
    const fs::path damaged = folder.write("damaged.input", "5 key down W\n3 key up W\n");
    const fs::path unknown = folder.write("unknown.input", "# a comment\n1 key down NoSuchKey\n");
    // Two frames keep the run short if a bad file is accepted after all; the exit code then fails
    // the test.
    const std::string run = "--headless --frames 2 --data-dir '" + folder.path().string() + "'";
    // none.input is never written, so this is the missing file.
    expectRejected(runGame(run + " --input '" + (folder.path() / "none.input").string() + "'"),
                   "cannot read the input file");
    expectRejected(runGame(run + " --input '" + damaged.string() + "'"),
                   damaged.string() + ":2: frame 3 comes after frame 5");
    expectRejected(runGame(run + " --input '" + unknown.string() + "'"), unknown.string() + ":2:");
}

TEST(BadInputFile, AFolderAFrameThatNeverComesAndAnEndlessWordAreRefused) {
    ScratchFolder folder;
    // 18446744073709551614 is one below the largest 64-bit unsigned value, so it still fits such a
    // number and has to be refused for its size, not as an overflow.
    const fs::path endless =
        folder.write("endless.input", "1 key down W\n18446744073709551614 quit\n");
    // The line is 1,000,011 bytes long, 11 before the word and a million in it, far over the 4096
    // allowed.
    const fs::path word =
        folder.write("word.input", "1 key down " + std::string(1'000'000, 'W') + "\n");
    const std::string run = "--headless --frames 2 --data-dir '" + folder.path().string() + "'";
    expectRejected(runGame(run + " --input '" + folder.path().string() + "'"),
                   "cannot read the input file " + folder.path().string() + ": it is a folder");
    expectRejected(runGame(run + " --input '" + endless.string() + "'"),
                   endless.string() + ":2: frame 18446744073709551614 is past the last frame");
    const GameRun wordRun = runGame(run + " --input '" + word.string() + "'");
    expectRejected(wordRun, word.string() + ":1: the line is longer than 4096 bytes");
    // The message may not quote the word back: 200 bytes leave room for little more than the path
    // and the reason. The text shown on failure is cut for the same cause.
    EXPECT_LT(wordRun.output.size(), 200u) << wordRun.output.substr(0, 300);
}

// One row of the output table. The path is relative to the scratch folder, which exists only once
// the test runs, so the test puts the two together.
struct OutputCase {
    const char* name;
    const char* flag;  // --screenshot or --record
    // The path handed to the flag, made in the scratch folder: "file" is a file, "locked" a
    // folder nobody may write into.
    const char* path;
    const char* says;
};

class UnwritableOutput : public ::testing::TestWithParam<OutputCase> {};

// Builds the same folder for each row, then runs the game as a plain user, because the superuser
// could write into the locked folder and the refusal would never come.
TEST_P(UnwritableOutput, IsSaidInOneLineBeforeTheRunAndItExitsWithTwo) {
    ScratchFolder folder;
    folder.write("file", "in the way");
    fs::create_directories(folder.path() / "locked");
    fs::create_directories(folder.path() / "data");
    // The plain user reaches the scratch folder and may write its data folder only.
    using fs::perms;
    // Mode 0755: others may enter and list the folder, so the game reaches what lies below, but
    // they can make nothing new beside it.
    fs::permissions(folder.path(), perms::owner_all | perms::group_read | perms::group_exec |
                                       perms::others_read | perms::others_exec);
    // Mode 0555 withholds writing from the owner as well, so the folder stays locked when the test
    // and the game run as the same ordinary user.
    fs::permissions(folder.path() / "locked", perms::owner_read | perms::owner_exec |
                                                  perms::group_read | perms::group_exec |
                                                  perms::others_read | perms::others_exec);
    fs::permissions(folder.path() / "data", perms::all);
    // The plain user reads the game's assets from here: the checkout itself may sit in a folder
    // only its owner may enter (a clone into `mktemp -d`).
    fs::copy(TB_ASSET_DIR, folder.path() / "assets", fs::copy_options::recursive);
    const GameRun run = runGame(std::string("--headless --frames 3 --data-dir '") +
                                    folder.path().string() + "/data' " + GetParam().flag + " '" +
                                    folder.path().string() + "/" + GetParam().path + "'",
                                folder.path() / "assets", RunAs::PlainUser);
    expectRejected(run, GetParam().says);
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line: " << run.output;
    // A finished run prints its frame count, such as "ran 30 frames", so its absence shows that
    // the path was refused before play.
    EXPECT_EQ(run.output.find("ran "), std::string::npos) << run.output;
}

// The rows take different ways to fail. "file" exists but is no folder, and "file/shots" would
// need a folder inside a file. "locked/shots" needs a new folder where writing is refused.
// "locked" itself is already there, so the trouble shows only when a file is tried in it. For
// --record the path names a file, so a folder in its place is refused too.
INSTANTIATE_TEST_SUITE_P(
    Table, UnwritableOutput,
    ::testing::Values(
        OutputCase{"ScreenshotsIntoAFile", "--screenshot", "file", "it is not a folder"},
        OutputCase{"ScreenshotsUnderAFile", "--screenshot", "file/shots",
                   "cannot write screenshots into"},
        OutputCase{"ScreenshotsUnderAReadOnlyFolder", "--screenshot", "locked/shots",
                   "cannot write screenshots into"},
        OutputCase{"ScreenshotsIntoAReadOnlyFolder", "--screenshot", "locked",
                   "a file cannot be made there"},
        OutputCase{"RecordIntoAReadOnlyFolder", "--record", "locked/run.input",
                   "cannot write the input record"},
        OutputCase{"RecordOntoAFolder", "--record", "locked", "cannot write the input record"}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of the assets table. A null make stands for a run with no assets folder at all.
struct AssetsCase {
    const char* name;
    std::function<void(const ScratchFolder&)> make;  // writes into the assets folder
    const char* says;
};

// The shipped settings and templates, so the case's own damage is the only one.
void shippedSettingsAndTemplates(const ScratchFolder& folder) {
    // No scenes folder is copied, so a case that adds nothing more fails on scenes/main.json, and
    // the other cases bring their own scene.
    const fs::path shipped(TB_ASSET_DIR);
    // Without an overwrite option fs::copy throws when the target exists, so a case must call this
    // before it writes its own project.json.
    fs::copy(shipped / "project.json", folder.path() / "project.json");
    fs::copy(shipped / "templates", folder.path() / "templates", fs::copy_options::recursive);
}

class BrokenAssets : public ::testing::TestWithParam<AssetsCase> {};

TEST_P(BrokenAssets, AreNamedWithFileAndPlaceAndTheRunExitsWithTwo) {
    ScratchFolder assets;
    ScratchFolder data;
    // Calling an empty std::function would throw, so the null case is tested for first.
    if (GetParam().make) GetParam().make(assets);
    // An empty last part leaves the path at the assets folder itself. The "missing" folder is
    // never created, so the null case points the game at nothing.
    const GameRun run = runGame("--headless --frames 2 --data-dir '" + data.path().string() + "'",
                                assets.path() / (GetParam().make ? "" : "missing"));
    expectRejected(run, GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenAssets,
    ::testing::Values(
        AssetsCase{"NoAssetsFolder", nullptr, "project.json: cannot read the file"},
        AssetsCase{"NoMainScene", shippedSettingsAndTemplates,
                   "scenes/main.json: cannot read the file"},
        AssetsCase{"SceneNotJson",
                   [](const ScratchFolder& f) {
                       shippedSettingsAndTemplates(f);
                       // The second of the two commas is the 28th character, which is the column
                       // the message must give.
                       f.write("scenes/main.json", "{\"objects\": [ {\"name\": \"A\",, } ]}");
                   },
                   "scenes/main.json: not valid JSON: parse error at line 1, column 28"},
        AssetsCase{"UnknownComponent",
                   [](const ScratchFolder& f) {
                       shippedSettingsAndTemplates(f);
                       // This is valid JSON, so the message gives the place as a path through the
                       // objects instead of a line and column.
                       f.write("scenes/main.json",
                               R"({"objects": [{"components": [{"type": "NoSuchScript"}]}]})");
                   },
                   "objects[0].components[0].type: unknown component 'NoSuchScript'"},
        AssetsCase{"ProfileReferenceToAnObjectWithoutOne",
                   [](const ScratchFolder& f) {
                       shippedSettingsAndTemplates(f);
                       // The first object has the id the second refers to, so the target exists;
                       // it is refused because it carries no userdata. The second object has index
                       // 1 in the message, which calls the first by its name "A" and not by its id
                       // "a".
                       f.write("scenes/main.json",
                               R"({"objects": [{"id": "a", "name": "A"}, {"components": )"
                               R"([{"type": "TankScript", "fields": {"data": "a"}}]}]})");
                   },
                   "objects[1].components[0].fields.data: object 'A' has no userdata"},
        AssetsCase{"MissingTemplate",
                   [](const ScratchFolder& f) {
                       shippedSettingsAndTemplates(f);
                       f.write("scenes/main.json", R"({"objects": [{"template": "gone"}]})");
                   },
                   "objects[0].template: no template 'gone'"},
        AssetsCase{"DamagedTemplate",
                   [](const ScratchFolder& f) {
                       shippedSettingsAndTemplates(f);
                       // The text ends before the value of "name". The scene that uses the
                       // template is valid, so the message must name the template's file and not
                       // the scene's.
                       f.write("templates/broken.json", "{\"name\": ");
                       f.write("scenes/main.json", R"({"objects": [{"template": "broken"}]})");
                   },
                   "templates/broken.json: not valid JSON"},
        AssetsCase{"ProjectSettingsNotJson",
                   [](const ScratchFolder& f) {
                       shippedSettingsAndTemplates(f);
                       // The shipped scenes come along, so the unclosed project.json is the only
                       // damage.
                       fs::copy(fs::path(TB_ASSET_DIR) / "scenes", f.path() / "scenes");
                       f.write("project.json", "{\"layers\": 5");
                   },
                   "project.json: not valid JSON"},
        AssetsCase{"SceneNestedTooDeep",
                   [](const ScratchFolder& f) {
                       shippedSettingsAndTemplates(f);
                       // The brackets balance, so only their depth is wrong. They start at column
                       // 71, after six objects and arrays are already open. Column 193 therefore
                       // holds the 123rd of the 100000, which would open level 129, and the parser
                       // has to stop there.
                       f.write("scenes/main.json",
                               R"({"objects": [{"components": [{"type": "userdata", "fields": )"
                               R"({"Tanks": )" +
                                   std::string(100000, '[') + std::string(100000, ']') +
                                   R"(, "tanknames": ["Scout"]}}]}]})");
                   },
                   "scenes/main.json: nested too deep at line 1, column 193"},
        AssetsCase{"EmptyMainScene",
                   [](const ScratchFolder& f) {
                       shippedSettingsAndTemplates(f);
                       // An empty list is valid JSON and has no bad object to point at, so the
                       // message says what the scene lacks.
                       f.write("scenes/main.json", R"({"objects": []})");
                   },
                   "scenes/main.json: the game needs the flow controller (a "
                   "StartControllerScript component); no object here has one"}),
    [](const auto& info) { return std::string(info.param.name); });

// The scene is the same as in the EmptyMainScene row, but the asset check must name all three
// needs in one run. It exits with 1, so expectRejected, which wants 2, does not fit here.
TEST(BrokenAssetsCheck, AnEmptyMainSceneIsNamedForWhatTheGameNeeds) {
    ScratchFolder assets;
    shippedSettingsAndTemplates(assets);
    assets.write("scenes/main.json", R"({"objects": []})");
    const GameRun run = runGame("--check-assets", assets.path());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    for (const char* need :
         {"the flow controller (a StartControllerScript component)",
          "the player profile (a userdata component)", "a UI canvas (a Canvas component)"})
        EXPECT_NE(run.output.find("scenes/main.json: the game needs " + std::string(need)),
                  std::string::npos)
            << run.output;
}

TEST(UnusableSaveFolder, IsSaidOnceAndPlayGoesOn) {
    ScratchFolder folder;
    // A file in place of the data folder stops saving even for the superuser, so this test needs
    // neither permissions nor a plain user.
    const fs::path notAFolder = folder.write("a-file", "in the way");
    const GameRun run = runGame("--headless --frames 30 --data-dir '" + notAFolder.string() + "'");
    // Exit code 0 and the full 30 frames show that the warning did not end the run.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("progress will not be saved"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ran 30 frames"), std::string::npos) << run.output;
}

}  // namespace
