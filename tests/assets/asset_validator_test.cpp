/*
 * Writes small asset folders to disk, runs the check over them and compares its result with exact
 * text. The fixture supplies the folder and resolver(). checkAssets prints one line for each
 * problem and then a summary, and returns 1 or 0, while validateAssets hands the errors back as a
 * list.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/assets/asset_validator.hpp"
#include "tests/assets/loader_fixture.hpp"

namespace tb::testing {
namespace {

// The shipped folder is checked with the game's classes by App.ShippedAssetsPassTheCheck
// (towerbreaker --check-assets, through checkAssets below); this program knows no game class.
using AssetFolders = LoaderFixture;

// Both map1 and the scene lead to the tower, yet its bad count is printed once, under its own
// file. The template's problem comes before the level's, and notes.txt adds nothing. The result is
// 1 with two problems, so it is a status and not a count.
TEST_F(AssetFolders, EveryFileIsCheckedAndEveryProblemPrinted) {
    folder.write("templates/maps/map1.json", R"({"name": "Map1", "children": [
        {"template": "tower", "name": "T1"}]})");
    folder.write("templates/tower.json", R"({"name": "Tower",
        "components": [{"type": "Gadget", "fields": {"mesh": "cylinder", "count": "x"}}]})");
    folder.write("scenes/main.json", R"({"objects": [{"template": "maps/map1"},
        {"components": [{"type": "Gadget", "fields": {"target": {"template": "maps/map1"},
         "crate": "wooden"}}]}]})");
    folder.write("levels/extra.json", R"({"objects": [{"layer": "Jet"}, {"layer": "Bomb"}]})");
    folder.write("notes.txt", "not an authored file");
    std::ostringstream out;
    EXPECT_EQ(checkAssets(folder.path(), resolver(), out), 1);
    EXPECT_EQ(out.str(),
              "templates/tower.json: components[0].fields.count: expected an int, got \"x\"\n"
              "levels/extra.json: objects[1].layer: unknown layer \"Bomb\"\n"
              "assets in " +
                  folder.path().string() + ": 2 problems\n");
}

TEST_F(AssetFolders, ACleanFolderPasses) {
    folder.write("templates/tower.json", R"({"name": "Tower", "layer": "Jet",
        "components": [{"type": "Gadget", "fields": {"mesh": "cylinder", "crate": "steel"}}]})");
    folder.write("scenes/main.json", R"({"objects": [{"id": "t", "template": "tower"},
        {"components": [{"type": "Gadget", "fields": {"target": "t"}}]}]})");
    std::ostringstream out;
    EXPECT_EQ(checkAssets(folder.path(), resolver(), out), 0);
    EXPECT_EQ(out.str(), "assets in " + folder.path().string() + ": no problems\n");
}

// The folder is never created. Its project file is reported first, then the folder itself by its
// full path.
TEST_F(AssetFolders, AMissingFolderIsReportedNotFatal) {
    const std::filesystem::path nowhere = folder.path() / "nowhere";
    const std::vector<AssetError> errors = validateAssets(nowhere, resolver());
    // Must stop the test on another count, since errors[1] is read below.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(toString(errors[0]), "project.json: cannot read the file");
    EXPECT_EQ(errors[1].file, nowhere.string());
}

}  // namespace
}  // namespace tb::testing
