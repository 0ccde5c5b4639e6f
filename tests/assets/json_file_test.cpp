// Every JSON file the game reads goes through one reader: comments are allowed, nesting and size
// are limited, and a refusal names the file and the place.
#include <gtest/gtest.h>

#include "engine/assets/asset_validator.hpp"
#include "engine/assets/json_file.hpp"
#include "engine/assets/json_limits.hpp"
#include "tests/assets/loader_fixture.hpp"

namespace tb::testing {
namespace {

// A depth of 2 gives "[[]]".
std::string nestedArrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// The place is that of the first bracket beyond the limit, counted from 1. For plain nested arrays
// that is column 129.
std::string tooDeepAt(std::size_t line, std::size_t column) {
    return "a.json: nested too deep at line " + std::to_string(line) + ", column " +
           std::to_string(column) + ": more than 128 levels of arrays and objects";
}

struct ReadCase {
    const char* what;
    std::string text;
    std::string error;  // empty: the text is read
};

TEST(JsonText, IsReadUnderOneRuleForEveryFile) {
    // The loop opens one object more than allowed. Each opening is 6 characters long, so the 129th
    // brace is at column 6 * 128 + 1 = 769.
    std::string objects;
    for (std::size_t i = 0; i <= kJsonMaxDepth; ++i)
        objects += "{\"a\": ";
    // In the row with two lines, the outer object and array use up two levels, so the 127th inner
    // bracket is the one too many; after two spaces it is at column 129. In the row with strings,
    // the escaped quote must not end the string, or the braces after it would count. The size row
    // is two bytes over the limit.
    const ReadCase cases[] = {
        {"as deep as allowed", nestedArrays(kJsonMaxDepth), ""},
        {"one level deeper", nestedArrays(kJsonMaxDepth + 1), tooDeepAt(1, 129)},
        {"objects are levels too", objects + "1" + std::string(kJsonMaxDepth + 1, '}'),
         tooDeepAt(1, 6 * 128 + 1)},
        {"the place is counted on its own line",
         "{\"objects\": [\n  " + nestedArrays(kJsonMaxDepth) + "]}", tooDeepAt(2, 129)},
        {"brackets in strings and comments are not levels",
         "[\"" + std::string(200, '[') + "\\\"" + std::string(200, '{') + "\", // " +
             std::string(200, '[') + "\n /* " + std::string(200, '[') + " */ 1]",
         ""},
        {"comments are allowed", "// the settings\n{\"a\": 1 /* one */, \"b\": [2] // two\n}", ""},
        {"the syntax is still checked after a comment", "// note\n{\"a\": }",
         "a.json: not valid JSON: parse error at line 2, column 7: syntax error while parsing "
         "value - unexpected '}'; expected '[', '{', or a literal"},
        {"larger than a file may be", "[" + std::string(kJsonMaxBytes, ' ') + "]",
         "a.json: larger than 16 MiB, more than a file may hold"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        AssetErrors errors;
        // Either gives the value or adds the refusal to errors under the name passed in, so a good
        // text must leave the list empty.
        const std::optional<Json> read = valueOrReport(parseJson(c.text), "a.json", errors);
        EXPECT_EQ(read.has_value(), c.error.empty());
        EXPECT_EQ(lines(errors.list()),
                  c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    }
}

TEST(JsonText, AFileIsReadNoFurtherThanTheLimit) {
    AssetFolder folder;
    // About 1 MiB past the limit, and on disk, so the limit is tested through readJsonFile as well
    // as on text in memory.
    folder.write("huge.json", "[" + std::string(kJsonMaxBytes + (1 << 20), ' ') + "]");
    AssetErrors errors;
    EXPECT_FALSE(valueOrReport(readJsonFile(folder.path() / "huge.json"), "huge.json", errors));
    EXPECT_EQ(
        lines(errors.list()),
        (std::vector<std::string>{"huge.json: larger than 16 MiB, more than a file may hold"}));
}

// Nesting that once overflowed the stack of the check and of a normal run.
using HostileFiles = LoaderFixture;

TEST_F(HostileFiles, DeepNestingIsRefusedWithItsPlace) {
    // Six levels are open before the table and 17 characters precede it on its line, so the 123rd
    // bracket is level 129, at column 17 + 123 = 140.
    folder.write("scenes/a.json", R"({"objects": [{"components": [{"type": "Gadget", "fields": {
        "table": )" + nestedArrays(100000) +
                                      "}}]}]}");
    std::string opening, closing;
    // Each turn adds two levels in 14 characters. The text before them has 30 characters and two
    // levels, so 63 turns reach level 128 and the next brace is at column 30 + 63 * 14 + 1 = 913.
    for (int i = 0; i < 30000; ++i) {
        opening += "{\"children\": [";
        closing += "]}";
    }
    folder.write("templates/deep.json",
                 "{\"name\": \"Deep\", \"children\": [" + opening + "{}" + closing + "]}");
    // Both files are reported, so refusing the template does not end the check.
    EXPECT_EQ(lines(validateAssets(folder.path(), resolver())),
              (std::vector<std::string>{
                  "templates/deep.json: nested too deep at line 1, column 913: more than 128 "
                  "levels of arrays and objects",
                  "scenes/a.json: nested too deep at line 2, column 140: more than 128 levels of "
                  "arrays and objects"}));
}

}  // namespace
}  // namespace tb::testing
