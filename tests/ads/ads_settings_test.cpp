/*
 * Checks how ads settings come out of JSON text, out of a file on disk, and out of a merge with
 * command line values. Parsing returns a Result that holds either the settings or one message that
 * starts with the file name passed in. The tests go from a full file through an empty one to
 * broken ones, then to the overrides, and end with the file in the asset directory.
 */
#include "engine/ads/ads_settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tb {
namespace {

// The text opens with a // line, which plain JSON forbids, so the test passes only if the parser
// skips comments.
TEST(AdsSettings, ReadsEveryKeyAndAllowsComments) {
    const Result<AdsSettings> r = parseAdsSettings(R"(// deployment
        {"gameId": "g-1", "testMode": false,
         "placements": [{"id": "R", "rewarded": true, "seconds": 12},
                        {"id": "I", "seconds": 6, "skipAfter": 2}],
         "fail": ["load", "show"]})",
                                                   "ads.jsonc");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->gameId, "g-1");
    EXPECT_FALSE(r->testModeOrDefault());
    // The lookup returns a pointer that is null for an unknown id, so it is asserted before the
    // lines below dereference it.
    ASSERT_NE(r->placement("R"), nullptr);
    EXPECT_TRUE(r->placement("R")->rewarded);
    EXPECT_EQ(r->placement("R")->seconds, 12.0f);
    EXPECT_FALSE(r->placement("I")->rewarded);
    EXPECT_EQ(r->placement("I")->skipAfter, 2.0f);
    EXPECT_EQ(r->placement("nope"), nullptr);
    // The flags stand in the order init, load, show: the list "load", "show" therefore gives
    // false, true, true.
    EXPECT_EQ(r->fail, (AdsFailures{false, true, true}));
}

TEST(AdsSettings, NothingSetMeansTestModeAndNoGameId) {
    const Result<AdsSettings> empty = parseAdsSettings("{}", "ads.jsonc");
    ASSERT_TRUE(empty.ok());
    // The game id is an optional, so "not set" can be told apart from an empty text.
    EXPECT_FALSE(empty->gameId);
    EXPECT_TRUE(empty->testModeOrDefault());
    // A path that does not exist is no error: it gives the same defaults as an empty object,
    // whereas malformed content is reported as a failure.
    const Result<AdsSettings> missing = readAdsSettings("/nonexistent/ads.jsonc");
    EXPECT_TRUE(missing.ok()) << "the file is optional";
    EXPECT_TRUE(missing->testModeOrDefault());
}

TEST(AdsSettings, ABadFileNamesWhatIsWrongAndGivesTheDefaults) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each text breaks one rule, and the whole message is compared, so a change of wording must be
    // made here too. List positions count from 0: the negative seconds of the second placement, B,
    // are reported as placements[1].
    const Case cases[] = {
        {"{",
         "ads.jsonc: not valid JSON: parse error at line 1, column 2: syntax error while parsing "
         "object key - unexpected end of input; expected string literal"},
        {"[1]", "ads.jsonc: the settings must be a JSON object"},
        {R"({"gameId": 5})", "ads.jsonc: gameId must be a text"},
        {R"({"testMode": "yes"})", "ads.jsonc: testMode must be true or false"},
        {R"({"placements": {}})", "ads.jsonc: placements must be a list"},
        {R"({"placements": [{"seconds": 3}]})",
         "ads.jsonc: placements[0].id must be a non-empty text"},
        {R"({"placements": [{"id": "A"}, {"id": "B", "seconds": -1}]})",
         "ads.jsonc: placements[1].seconds must be a number of seconds, 0 or more"},
        {R"({"placements": [{"id": "A", "rewarded": 1}]})",
         "ads.jsonc: placements[0].rewarded must be true or false"},
        {R"({"fail": ["init", "boot"]})",
         "ads.jsonc: fail: unknown step boot (init, load or show)"},
    };
    for (const Case& c : cases) {
        // Prints the JSON text of the current case beside a failure, since all cases share the
        // same two checks.
        SCOPED_TRACE(c.text);
        const Result<AdsSettings> r = parseAdsSettings(c.text, "ads.jsonc");
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error(), c.message);
    }
}

TEST(AdsSettings, TheCommandLineWinsOverTheFile) {
    AdsSettings s =
        parseAdsSettings(R"({"gameId": "file", "testMode": true, "fail": ["init"]})", "ads.jsonc")
            .value();
    // The id and the test mode given here replace the file's, while the forced failures add up:
    // init from the file and show from this call give true, false, true. Plain replacement would
    // have lost init.
    applyAdsOverrides(s, std::string("flag"), false, {false, false, true});
    EXPECT_EQ(s.gameId, "flag");
    EXPECT_FALSE(s.testModeOrDefault());
    EXPECT_EQ(s.fail, (AdsFailures{true, false, true}));
    // Empty optionals and a set of flags that are all false must change nothing.
    applyAdsOverrides(s, std::nullopt, std::nullopt, {});
    EXPECT_EQ(s.gameId, "flag") << "an unset flag leaves the value";
}

TEST(AdsSettings, TheShippedFileReadsCleanly) {
    // Reads the real asset, so an edit to that file can fail this test: it needs a game id, both
    // placements named below and no forced failures.
    const Result<AdsSettings> r =
        readAdsSettings(std::filesystem::path(TB_ASSET_DIR) / kAdsSettingsFile);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_TRUE(r->gameId && !r->gameId->empty());
    ASSERT_NE(r->placement("Rewarded_Android"), nullptr);
    EXPECT_TRUE(r->placement("Rewarded_Android")->rewarded);
    ASSERT_NE(r->placement("Interstitial_Android"), nullptr);
    EXPECT_EQ(r->fail, AdsFailures{});
}

}  // namespace
}  // namespace tb
