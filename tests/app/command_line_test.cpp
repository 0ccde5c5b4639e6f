/*
 * Feeds argument lists to the command-line parser and checks the outcome: the complete options for
 * good input, the exact error text for bad. Two tables drive most of it, and their rows go through
 * the same small parse helper. The last test reads the flags back out of the help text and offers
 * each one to the parser, which catches a flag that help names but the parser lacks. PrintTo stays
 * outside the unnamed namespace because GoogleTest finds it by argument-dependent lookup, which
 * does not search in there.
 */
#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace tb {

// Readable failures: name the fields instead of dumping bytes.
void PrintTo(const Options& o, std::ostream* out) {
    // Optional fields print as their value or as a dash, so a failure tells an unset seed from a
    // seed of 0.
    const auto opt = [](const auto& v) {
        std::ostringstream s;
        // This asks whether a value is present, not whether it is true: an adsTestMode that was
        // set to off prints 0, and only an unset one prints the dash.
        if (v)
            s << *v;
        else
            s << "-";
        return s.str();
    };
    *out << "{help " << o.help << ", headless " << o.headless << ", autopilot " << o.autopilot
         << ", frames " << opt(o.frames) << ", seconds " << opt(o.seconds) << ", seed "
         << opt(o.seed) << ", dataDir " << opt(o.dataDir) << ", screenshotDir "
         << opt(o.screenshotDir) << ", screenshotEvery " << o.screenshotEvery << ", record "
         << opt(o.record) << ", input " << opt(o.input) << ", checkAssets " << o.checkAssets
         << ", fixedStep " << o.fixedStep << ", verbose " << o.verbose << ", adsGameId "
         << opt(o.adsGameId) << ", adsTestMode " << opt(o.adsTestMode) << ", adsFail "
         << o.adsFail.init << o.adsFail.load << o.adsFail.show << "}";
}

namespace {

// Lets a test write its words as a braced list. The words are views, so the strings behind them
// must stay alive at least until the call returns.
CommandLine parse(const std::vector<std::string_view>& args) {
    return parseCommandLine(args);
}

// One accepted command line. The views in args point at string literals, which live for the whole
// program, so the table can hold them without copies.
struct GoodCase {
    std::vector<std::string_view> args;
    // Compared as a whole, so a flag that also changes a field it should leave alone fails its
    // row.
    Options expected;
};

// Builds an expected value from the defaults, so a row names only the fields its flags change. The
// parameter is a plain function pointer, which means the lambdas passed here cannot capture
// anything.
Options with(void (*change)(Options&)) {
    Options o;
    change(o);
    return o;
}

TEST(CommandLineTest, GoodArgumentsGiveTheirOptions) {
    // Values are given both as a separate word and after an equals sign. A repeated flag keeps its
    // last value, so --frames 10 then 20 gives 20, but --ads-fail adds up: load, show and load
    // again leave both load and show set. Some rows sit right on a limit, such as 2147483647
    // frames, whose neighbour 2147483648 is refused in the table of bad arguments.
    const GoodCase cases[] = {
        {{}, {}},
        {{"--help"}, with([](Options& o) { o.help = true; })},
        {{"--headless", "--autopilot", "--fixed-step", "--check-assets"},
         with([](Options& o) { o.headless = o.autopilot = o.fixedStep = o.checkAssets = true; })},
        {{"--verbose"}, with([](Options& o) { o.verbose = true; })},
        {{"--frames", "600"}, with([](Options& o) { o.frames = 600; })},
        {{"--frames=1"}, with([](Options& o) { o.frames = 1; })},
        {{"--frames", "2147483647"}, with([](Options& o) { o.frames = 2147483647; })},
        {{"--frames", "10", "--frames", "20"}, with([](Options& o) { o.frames = 20; })},
        {{"--seconds", "12.5"}, with([](Options& o) { o.seconds = 12.5; })},
        {{"--seconds=3"}, with([](Options& o) { o.seconds = 3.0; })},
        {{"--seconds", ".5"}, with([](Options& o) { o.seconds = 0.5; })},
        {{"--seconds", "1e2"}, with([](Options& o) { o.seconds = 100.0; })},
        {{"--seconds", "35791394"}, with([](Options& o) { o.seconds = 35791394.0; })},
        {{"--seed", "0"}, with([](Options& o) { o.seed = 0; })},
        {{"--seed=18446744073709551615"}, with([](Options& o) { o.seed = 18446744073709551615u; })},
        {{"--data-dir", "/tmp/run one"}, with([](Options& o) { o.dataDir = "/tmp/run one"; })},
        {{"--data-dir=saves"}, with([](Options& o) { o.dataDir = "saves"; })},
        {{"--screenshot", "shots"}, with([](Options& o) { o.screenshotDir = "shots"; })},
        {{"--screenshot-every", "30", "--screenshot", "shots"}, with([](Options& o) {
             // --screenshot-every comes before the --screenshot it depends on, so the parser can
             // judge that pairing only after it has read all the words.
             o.screenshotDir = "shots";
             o.screenshotEvery = 30;
         })},
        {{"--record", "in.rec"}, with([](Options& o) { o.record = "in.rec"; })},
        {{"--input=in.rec"}, with([](Options& o) { o.input = "in.rec"; })},
        {{"--ads-game-id", "5551234"}, with([](Options& o) { o.adsGameId = "5551234"; })},
        {{"--ads-test-mode", "on"}, with([](Options& o) { o.adsTestMode = true; })},
        {{"--ads-test-mode=off"}, with([](Options& o) { o.adsTestMode = false; })},
        {{"--graphics", "low"}, with([](Options& o) { o.graphics = GraphicsQuality::Low; })},
        {{"--graphics=medium"}, with([](Options& o) { o.graphics = GraphicsQuality::Medium; })},
        {{"--graphics", "high"}, with([](Options& o) { o.graphics = GraphicsQuality::High; })},
        {{"--ads-fail", "load", "--ads-fail=show", "--ads-fail", "load"},
         with([](Options& o) { o.adsFail.load = o.adsFail.show = true; })},
        {{"--headless", "--autopilot", "--frames", "300", "--seed", "42", "--data-dir", "d",
          "--screenshot", "s", "--fixed-step", "--ads-fail", "init"},
         with([](Options& o) {
             o.headless = o.autopilot = o.fixedStep = true;
             o.frames = 300;
             o.seed = 42;
             o.dataDir = "d";
             o.screenshotDir = "s";
             o.adsFail.init = true;
         })},
        {{"--headless", "--autopilot", "--seeds", "1-16", "--jobs=4"}, with([](Options& o) {
             o.headless = o.autopilot = true;
             // Both ends belong to the range, written as first and last seed.
             o.seeds = SeedRange{1, 16};
             o.jobs = 4;
         })},
        {{"--headless", "--autopilot", "--seeds=7"}, with([](Options& o) {
             o.headless = o.autopilot = true;
             // A single number is a range of one seed: 7 becomes first 7 and last 7.
             o.seeds = SeedRange{7, 7};
         })},
        {{"--window", "844x390"}, with([](Options& o) { o.window = std::make_pair(844, 390); })},
        {{"--window=390x844", "--fullscreen"}, with([](Options& o) {
             // Width comes first, so this is a window taller than it is wide; swapping the two
             // numbers would give the 844 by 390 of the row above.
             o.window = std::make_pair(390, 844);
             o.fullscreen = true;
         })},
    };
    for (const GoodCase& c : cases) {
        // The rows share the same assertions, so the trace prints the arguments to show which row
        // failed.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const CommandLine line = parse(c.args);
        // The error is checked as well as the options, because a refused command line could still
        // carry options that happen to match.
        EXPECT_EQ(line.error, "");
        EXPECT_EQ(line.options, c.expected);
    }
}

struct BadCase {
    std::vector<std::string_view> args;
    // The full text the parser must return, including the program name in front, so a change of
    // wording there has to be repeated here.
    std::string_view message;
};

// A named string at namespace scope, because the table keeps only a view of it; a temporary built
// inside the row would be gone before the loop reads it.
const std::string kLongWord(100000, 'w');

TEST(CommandLineTest, BadArgumentsGiveOneClearMessage) {
    // Neighbouring rows separate mistakes that look alike. A word starting with two dashes is not
    // taken as a value, so --frames --headless is a missing value, while -3 is taken and refused
    // as a number. An equals sign with nothing after it is an empty value, not a missing one. Too
    // large has its own message: 1e23 seconds is over the maximum, but 1e999 does not fit a double
    // and is refused as no number. The seeds 0-1000000 are one too many, since both ends count.
    const BadCase cases[] = {
        {{"--frames", "abc"}, "towerbreaker: --frames needs a whole number above 0, got 'abc'"},
        {{"--graphics", "ultra"},
         "towerbreaker: --graphics needs low, medium or high, got 'ultra'"},
        {{"--graphics", "High"}, "towerbreaker: --graphics needs low, medium or high, got 'High'"},
        {{"--frames", "0"}, "towerbreaker: --frames needs a whole number above 0, got '0'"},
        {{"--frames", "-3"}, "towerbreaker: --frames needs a whole number above 0, got '-3'"},
        {{"--frames", "1.5"}, "towerbreaker: --frames needs a whole number above 0, got '1.5'"},
        {{"--frames", "+5"}, "towerbreaker: --frames needs a whole number above 0, got '+5'"},
        {{"--frames", "10x"}, "towerbreaker: --frames needs a whole number above 0, got '10x'"},
        {{"--frames", "-99999999999"},
         "towerbreaker: --frames needs a whole number above 0, got '-99999999999'"},
        {{"--frames", "2147483648"},
         "towerbreaker: --frames needs a whole number no larger than 2147483647, got "
         "'2147483648'"},
        {{"--frames="}, "towerbreaker: --frames needs a whole number above 0, got ''"},
        {{"--frames"}, "towerbreaker: --frames is missing its value (--frames N)"},
        {{"--frames", "--headless"}, "towerbreaker: --frames is missing its value (--frames N)"},
        {{"--seconds", "0"}, "towerbreaker: --seconds needs a number of seconds above 0, got '0'"},
        {{"--seconds", "-1"},
         "towerbreaker: --seconds needs a number of seconds above 0, got '-1'"},
        {{"--seconds", "inf"},
         "towerbreaker: --seconds needs a number of seconds above 0, got 'inf'"},
        {{"--seconds", "nan"},
         "towerbreaker: --seconds needs a number of seconds above 0, got 'nan'"},
        {{"--seconds", "1e999"},
         "towerbreaker: --seconds needs a number of seconds above 0, got '1e999'"},
        {{"--seconds", "1e23"},
         "towerbreaker: --seconds needs a number of seconds no larger than 35791394, got '1e23'"},
        {{"--seconds", "35791394.5"},
         "towerbreaker: --seconds needs a number of seconds no larger than 35791394, got "
         "'35791394.5'"},
        {{"--seconds", " 5"},
         "towerbreaker: --seconds needs a number of seconds above 0, got ' 5'"},
        {{"--seconds", "5s"},
         "towerbreaker: --seconds needs a number of seconds above 0, got '5s'"},
        {{"--seed", "-1"},
         "towerbreaker: --seed needs a whole number from 0 to 18446744073709551615, got '-1'"},
        {{"--seed", "18446744073709551616"},
         "towerbreaker: --seed needs a whole number from 0 to 18446744073709551615, got "
         "'18446744073709551616'"},
        {{"--data-dir"}, "towerbreaker: --data-dir is missing its value (--data-dir DIR)"},
        {{"--data-dir="}, "towerbreaker: --data-dir needs a folder, got ''"},
        {{"--record="}, "towerbreaker: --record needs a file name, got ''"},
        {{"--screenshot-every", "0", "--screenshot", "s"},
         "towerbreaker: --screenshot-every needs a whole number above 0, got '0'"},
        {{"--screenshot-every", "5"},
         "towerbreaker: --screenshot-every needs --screenshot DIR as well"},
        {{"--ads-game-id="}, "towerbreaker: --ads-game-id needs an identifier, got ''"},
        {{"--ads-test-mode", "yes"}, "towerbreaker: --ads-test-mode needs on or off, got 'yes'"},
        {{"--ads-test-mode"},
         "towerbreaker: --ads-test-mode is missing its value (--ads-test-mode on|off)"},
        {{"--ads-fail", "play"}, "towerbreaker: --ads-fail needs init, load or show, got 'play'"},
        {{"--headless=yes"}, "towerbreaker: --headless takes no value, got 'yes'"},
        {{"--fly"}, "towerbreaker: unknown option '--fly' (see --help)"},
        {{"--fly=high"}, "towerbreaker: unknown option '--fly' (see --help)"},
        {{"-h"}, "towerbreaker: unknown option '-h' (see --help)"},
        {{"--Headless"}, "towerbreaker: unknown option '--Headless' (see --help)"},
        {{"level2"}, "towerbreaker: unexpected argument 'level2' (see --help)"},
        {{"--frames", "5", "600"}, "towerbreaker: unexpected argument '600' (see --help)"},
        // A long word is cut short in the message.
        {{"--data-dir", "d", kLongWord},
         "towerbreaker: unexpected argument 'wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww...' (100000 "
         "bytes) (see --help)"},
        {{"--headless", "--autopilot", "--seeds", "9-3"},
         "towerbreaker: --seeds needs seeds as FIRST-LAST, FIRST no larger than LAST, got '9-3'"},
        {{"--headless", "--autopilot", "--seeds", "1-"},
         "towerbreaker: --seeds needs seeds as FIRST-LAST, FIRST no larger than LAST, got '1-'"},
        {{"--headless", "--autopilot", "--seeds", "0-1000000"},
         "towerbreaker: --seeds needs a range of at most 1000000 seeds, got '0-1000000'"},
        {{"--seeds", "1-2"}, "towerbreaker: --seeds needs --headless and --autopilot as well"},
        {{"--jobs", "2"}, "towerbreaker: --jobs needs --seeds A-B as well"},
        {{"--headless", "--autopilot", "--seeds", "1-2", "--data-dir", "d"},
         "towerbreaker: --seeds gives each game its own seed and data folder: leave out --seed, "
         "--data-dir, --record, --input and --screenshot"},
        {{"--window", "844"},
         "towerbreaker: --window needs a size WIDTHxHEIGHT of at least 64x64 pixels, got '844'"},
        {{"--window", "844x"},
         "towerbreaker: --window needs a size WIDTHxHEIGHT of at least 64x64 pixels, got '844x'"},
        {{"--window", "32x390"},
         "towerbreaker: --window needs a size WIDTHxHEIGHT of at least 64x64 pixels, got '32x390'"},
        {{"--window", "844x-390"},
         "towerbreaker: --window needs a size WIDTHxHEIGHT of at least 64x64 pixels, got "
         "'844x-390'"},
        {{"--fullscreen=on"}, "towerbreaker: --fullscreen takes no value, got 'on'"},
        // The first mistake is the one reported.
        {{"--frames", "x", "--fly"},
         "towerbreaker: --frames needs a whole number above 0, got 'x'"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // Only the message is compared; what the options hold after a mistake is left open.
        EXPECT_EQ(parse(c.args).error, c.message);
    }
}

// Works in one direction only: each flag in the help must be known to the parser, but a flag the
// parser knows and the help omits goes unnoticed.
TEST(CommandLineTest, UsageListsOnlyFlagsTheParserKnows) {
    std::istringstream lines(helpText());
    std::string line;
    int flagLines = 0;
    while (std::getline(lines, line)) {
        // A flag line is recognised by its layout, two spaces and then two dashes, so changing the
        // indent of the help text means changing this test.
        if (!line.starts_with("  --")) continue;
        ++flagLines;
        // Cuts out the flag without its indent. In a line starting "  --frames N" the next space
        // is at index 10, so 8 characters from index 2 give --frames. With no later space the
        // length becomes huge and substr stops at the end of the line.
        const std::string flag = line.substr(2, line.find(' ', 2) - 2);
        // The flag is passed alone, so one that needs a value still fails with a missing value.
        // That is fine here: only the unknown option message counts against it.
        EXPECT_EQ(parse({flag}).error.find("unknown option"), std::string::npos) << line;
    }
    // Without this the test would pass with nothing checked if no help line matched the layout.
    EXPECT_GT(flagLines, 0);
}

}  // namespace
}  // namespace tb
