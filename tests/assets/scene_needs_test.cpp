// A scene that loads cleanly but lacks what its game needs is a broken scene: each missing class
// is named, and nothing in it wakes.
#include <gtest/gtest.h>

#include "engine/assets/asset_validator.hpp"
#include "engine/assets/scene_needs.hpp"
#include "tests/assets/loader_fixture.hpp"

namespace tb::testing {
namespace {

using SceneNeedsTest = LoaderFixture;

// Each entry pairs a class name with the wording for its role, and both go into the error text.
// The order matters, because the tests compare whole error lists and expect the gadget before the
// marker.
const SceneNeeds kNeeds{"scenes/main.json", {{"Gadget", "the gadget"}, {"Marker", "a marker"}}};

// The path is spelled out here, so it has to stay equal to kNeeds.file. For "a marker" and
// "Marker" the result reads "scenes/main.json: the game needs a marker (a Marker component); no
// object here has one".
std::string lacks(const std::string& role, const std::string& cls) {
    return "scenes/main.json: the game needs " + role + " (a " + cls +
           " component); no object here has one";
}

struct NeedsCase {
    const char* what;
    const char* scene;
    std::vector<std::string> errors;
};

TEST_F(SceneNeedsTest, EachMissingClassIsNamed) {
    // The Marker sits on a child of the template, not on its root, so the case that copies the
    // template passes only if the search goes down through the copied hierarchy.
    folder.write("templates/marked.json", R"({"name": "Marked", "children": [
        {"components": [{"type": "Marker"}]}]})");
    const NeedsCase cases[] = {
        {"an empty scene",
         R"({"objects": []})",
         {lacks("the gadget", "Gadget"), lacks("a marker", "Marker")}},
        {"one of two",
         R"({"objects": [{"children": [{"components": [{"type": "Gadget"}]}]}]})",
         {lacks("a marker", "Marker")}},
        {"both, one inside a template's copy",
         R"({"objects": [{"components": [{"type": "Gadget"}]}, {"template": "marked"}]})",
         {}},
        {"a template only referred to is not in the scene",
         R"({"objects": [{"components": [{"type": "Gadget",
             "fields": {"target": {"template": "marked"}}}]}]})",
         {lacks("a marker", "Marker")}},
        {"a file that is not a scene says only that",
         R"([])",
         {"scenes/main.json: expected an object with \"objects\", got an array"}},
    };
    for (const NeedsCase& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        const LoadResult result =
            loader().loadSceneText(scene, c.scene, kNeeds.file, {.needs = &kNeeds});
        EXPECT_EQ(lines(result.errors), c.errors);
    }
}

TEST_F(SceneNeedsTest, NothingWakesInASceneThatLacksANeed) {
    Scene scene;
    std::vector<std::string> woke;
    // The log is a static pointer shared by all Gadgets and here it points at a local vector. It
    // must be reset before this test returns, or a Gadget waking in a later test would write into
    // a vector that is gone.
    Gadget::awakeLog = &woke;
    const LoadResult result =
        loader().loadSceneText(scene, R"({"objects": [{"components": [{"type": "Gadget"}]}]})",
                               kNeeds.file, {.needs = &kNeeds});
    Gadget::awakeLog = nullptr;
    EXPECT_EQ(lines(result.errors), (std::vector<std::string>{lacks("a marker", "Marker")}));
    EXPECT_TRUE(woke.empty());
    // The object is still built and listed in the roots despite the error, but it stays inactive.
    EXPECT_FALSE(result.roots.at(0)->activeInHierarchy());
}

TEST_F(SceneNeedsTest, TheCheckNamesThemAndAMissingSceneToo) {
    const SceneNeeds needs[] = {kNeeds, {"scenes/unknown.json", {{"Wizard", "a wizard"}}}};
    folder.write("scenes/main.json", R"({"objects": [{"components": [{"type": "Marker"}]}]})");
    // No need names this scene, so having no objects is no error for it and it adds no line to
    // either list.
    folder.write("scenes/other.json", R"({"objects": []})");
    EXPECT_EQ(lines(validateAssets(folder.path(), resolver(), needs)),
              (std::vector<std::string>{lacks("the gadget", "Gadget"),
                                        "scenes/unknown.json: cannot read the file"}));
    // Once the file can be read, the complaint moves on to the class itself: Wizard is not a known
    // component, which gets other words than a known class that no object has.
    folder.write("scenes/unknown.json", R"({"objects": []})");
    EXPECT_EQ(lines(validateAssets(folder.path(), resolver(), needs)),
              (std::vector<std::string>{
                  lacks("the gadget", "Gadget"),
                  "scenes/unknown.json: the game needs a wizard (a Wizard component), a class it "
                  "does not know"}));
}

}  // namespace
}  // namespace tb::testing
