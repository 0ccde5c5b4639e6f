/*
 * Feeds deliberately broken asset folders to validateAssets and compares the complete list of
 * messages, word for word and in order. Most of the work is in a table: each entry gives some
 * files and the errors they must cause, and one test loops over it, writing the files into a new
 * folder before checking them. Two helpers build the long layer and collision arrays that the
 * project settings entry needs. A separate test covers a folder whose project.json is gone.
 */
#include <gtest/gtest.h>

#include "engine/assets/asset_validator.hpp"
#include "tests/assets/loader_fixture.hpp"

namespace tb::testing {
namespace {

// One row of the table. The whole error list is compared, so an extra message fails the row just
// as a missing or reworded one does.
struct BrokenCase {
    const char* what;
    // Pairs of path and text, with the path relative to the assets folder. A new AssetFolder
    // already holds a good project.json, so a row lists that file only to replace it, and a row
    // without it is checked against the normal layer names.
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> errors;  // all of them, in the order they are found
};

// Gives a JSON array of 32 strings of 32 characters, all '1' but for one '0'. The two arguments
// must differ, or the '0' lands on the diagonal and the matrix stays symmetric. With matrix(3, 5),
// row 3 has '0' in column 5 while row 5 keeps '1' in column 3, so the two layers disagree. The
// column must be within 0..31, as it indexes the string unchecked.
std::string matrix(int asymmetricRow, int asymmetricColumn) {
    std::string rows;
    for (int i = 0; i < 32; ++i) {
        std::string row(32, '1');
        if (i == asymmetricRow) row[asymmetricColumn] = '0';
        // The first row goes in without a leading comma, because JSON allows no empty element.
        rows += (i ? ", \"" : "\"") + row + "\"";
    }
    return "[" + rows + "]";
}

// The game's layer names, with layer 3 renamed.
std::string layers(const std::string& layer3) {
    // Layer 0 is written before the loop, so each later name can bring its own comma.
    std::string names = "\"Default\"";
    for (int i = 1; i < 32; ++i) {
        // Layers 6 and 9 have fixed names and the others get their number, so the names are
        // distinct unless layer3 repeats one. layers("Tank") does so: index 3 takes the name
        // first, and the error falls on layers[6], pointing back to layer 3.
        const std::string name = i == 3   ? layer3
                                 : i == 6 ? "Tank"
                                 : i == 9 ? "Jet"
                                          : "Layer " + std::to_string(i);
        names += ", \"" + name + "\"";
    }
    return "[" + names + "]";
}

// Messages are expected in the order the mistakes stand in the text, and the check goes on after a
// mistake: the wrong types row yields thirteen from one object. Lists of ints are judged by
// element, so prices gives two errors, one for 2.5 and one for 3000000000, which is above the
// 2147483647 a 32-bit int holds. A wrong vector such as size gives one error for the whole field.
// Text that does not parse gives a single error, with its place counted from 1: in the first row
// the stray '}' is the 14th character.
const BrokenCase kBroken[] = {
    {"not JSON",
     {{"scenes/a.json", R"({"objects": [})"}},
     {"scenes/a.json: not valid JSON: parse error at line 1, column 14: syntax error while "
      "parsing value - unexpected '}'; expected '[', '{', or a literal"}},
    {"a number too large for a double",
     {{"scenes/a.json", R"({"objects": [{"transform": {"position": [0, 1e309, 0]}}]})"}},
     {"scenes/a.json: not valid JSON: number overflow parsing '1e309'"}},
    {"not a scene document",
     {{"scenes/a.json", "[]"}},
     {"scenes/a.json: expected an object with \"objects\", got an array"}},
    {"unknown component",
     {{"scenes/a.json", R"({"objects": [{"name": "A", "components": [{"type": "Gizmo"}]}]})"}},
     {"scenes/a.json: objects[0].components[0].type: unknown component 'Gizmo'"}},
    {"unknown field",
     {{"scenes/a.json",
       R"({"objects": [{"components": [{"type": "Gadget", "fields": {"cuont": 1}}]}]})"}},
     {"scenes/a.json: objects[0].components[0].fields.cuont: Gadget has no field 'cuont'"}},
    {"unknown keys",
     {{"scenes/a.json",
       R"({"objects": [{"name": "A", "compnents": [], "overrides": {},
           "transform": {"rotation": [0, 0, 0]}, "components": [{"type": "Marker", "field": {}}]}],
           "settings": {}})"}},
     {"scenes/a.json: objects[0].compnents: unknown key 'compnents'",
      "scenes/a.json: objects[0].overrides: only a template copy takes overrides",
      "scenes/a.json: objects[0].transform.rotation: unknown key 'rotation'",
      "scenes/a.json: objects[0].components[0].field: unknown key 'field'",
      "scenes/a.json: settings: unknown key 'settings'"}},
    {"wrong types, all reported together",
     {{"scenes/a.json", R"({"objects": [{"name": 5, "active": "yes", "components": [
         {"type": "Gadget", "fields": {"count": "three", "speed": true, "offset": [1, 2],
          "mood": "Furious", "tint": "#12345", "prices": [1, 2.5, 3000000000], "label": 4,
          "size": [1, "2"], "armed": 1, "table": [[1], 2]}}]}]})"}},
     {"scenes/a.json: objects[0].name: expected a string, got 5",
      "scenes/a.json: objects[0].active: expected true or false, got \"yes\"",
      "scenes/a.json: objects[0].components[0].fields.count: expected an int, got \"three\"",
      "scenes/a.json: objects[0].components[0].fields.speed: expected a number, got true",
      "scenes/a.json: objects[0].components[0].fields.offset: expected [x, y, z], got an array",
      "scenes/a.json: objects[0].components[0].fields.mood: expected one of Calm, Angry, "
      "Sleepy, got \"Furious\"",
      "scenes/a.json: objects[0].components[0].fields.tint: expected a colour ([r, g, b], "
      "[r, g, b, a] or \"#rrggbb\"), got \"#12345\"",
      "scenes/a.json: objects[0].components[0].fields.prices[1]: expected an int, got 2.5",
      "scenes/a.json: objects[0].components[0].fields.prices[2]: expected an int, got "
      "3000000000",
      "scenes/a.json: objects[0].components[0].fields.label: expected a string, got 4",
      "scenes/a.json: objects[0].components[0].fields.size: expected [x, y], got an array",
      "scenes/a.json: objects[0].components[0].fields.armed: expected true or false, got 1",
      "scenes/a.json: objects[0].components[0].fields.table[1]: expected an array, got 2"}},
    {"dangling references",
     {{"scenes/a.json", R"({"objects": [
         {"id": "a", "name": "A", "components": [{"type": "Gadget", "fields": {
           "target": "nobody", "spots": [{"path": "A/Nope"}, {"ref": "a", "path": "B"},
           {"path": "/Nowhere"}, {"path": "A//B"}, 7, {"id": "a"}], "marker": "a",
           "anything": {"ref": "a", "component": "Gizmo"},
           "partner": {"ref": "b", "component": "Marker"}}}]},
         {"id": "b", "name": "B", "components": [{"type": "Marker"}, {"type": "Gadget",
           "fields": {"target": {"ref": "a", "component": "Gadget"}}}]}]})"}},
     {"scenes/a.json: objects[0].components[0].fields.target: no object with id 'nobody'",
      "scenes/a.json: objects[0].components[0].fields.spots[0]: no object at path 'A/Nope'",
      "scenes/a.json: objects[0].components[0].fields.spots[1]: no object at path 'B' under 'A'",
      "scenes/a.json: objects[0].components[0].fields.spots[2]: no object at path '/Nowhere'",
      "scenes/a.json: objects[0].components[0].fields.spots[3]: bad path 'A//B'",
      "scenes/a.json: objects[0].components[0].fields.spots[4]: expected an object reference "
      "(an id, or an object with \"ref\", \"path\" or \"template\"), got 7",
      "scenes/a.json: objects[0].components[0].fields.spots[5]: unknown key 'id' in a reference",
      "scenes/a.json: objects[0].components[0].fields.marker: object 'A' has no Marker",
      "scenes/a.json: objects[0].components[0].fields.anything: unknown component 'Gizmo'",
      "scenes/a.json: objects[0].components[0].fields.partner: Marker does not fit a reference "
      "to Gadget",
      "scenes/a.json: objects[1].components[1].fields.target: a reference to an object takes "
      "no \"component\""}},
    {"duplicate id",
     {{"scenes/a.json", R"({"objects": [{"id": "x"}, {"children": [{"id": "x"}, {"id": ""}]}]})"}},
     {"scenes/a.json: objects[1].children[0].id: duplicate id 'x' (first at objects[0].id)",
      "scenes/a.json: objects[1].children[1].id: expected an id string, got \"\""}},
    {"missing templates",
     {{"scenes/a.json", R"({"objects": [{"template": "tower"}, {"template": "../secrets"},
         {"components": [{"type": "Gadget", "fields": {"target": {"template": "shell"}}}]}]})"}},
     {"scenes/a.json: objects[0].template: no template 'tower' (templates/tower.json)",
      "scenes/a.json: objects[1].template: '../secrets' cannot name a template file",
      "scenes/a.json: objects[2].components[0].fields.target: no template 'shell'"}},
    {"bad asset names",
     {{"scenes/a.json", R"({"objects": [{"components": [{"type": "Gadget", "fields": {
         "crate": "plastic", "mesh": "teapot", "unloadable": "x"}}]}]})"}},
     {"scenes/a.json: objects[0].components[0].fields.crate: no crate named 'plastic'",
      "scenes/a.json: objects[0].components[0].fields.mesh: no mesh named 'teapot'",
      "scenes/a.json: objects[0].components[0].fields.unloadable: fields of the asset kind "
      "'unloadable' cannot be loaded"}},
    {"bad layers",
     {{"scenes/a.json", R"({"objects": [{"layer": "Tnk"}, {"layer": 40},
         {"components": [{"type": "Gadget", "fields": {"hits": ["Jet", "Nope", -1]}}]}]})"}},
     {"scenes/a.json: objects[0].layer: unknown layer \"Tnk\"",
      "scenes/a.json: objects[1].layer: layer 40 is outside 0..31",
      "scenes/a.json: objects[2].components[0].fields.hits[1]: unknown layer \"Nope\"",
      "scenes/a.json: objects[2].components[0].fields.hits[2]: layer -1 is outside 0..31"}},
    {"a template inside itself",
     {{"templates/loop.json", R"({"name": "Loop", "children": [{"template": "loop"}]})"}},
     {"templates/loop.json: children[0].template: template 'loop' includes itself"}},
    {"a broken template is reported once, however often it is copied",
     {{"templates/t.json", R"({"name": "T", "components": [{"type": "Gadget",
         "fields": {"count": 1.5}}]})"},
      {"scenes/a.json", R"({"objects": [{"template": "t"}, {"template": "t",
         "overrides": {"Nope": {"tag": "x"}}}]})"}},
     {"templates/t.json: components[0].fields.count: expected an int, got 1.5",
      "scenes/a.json: objects[1].overrides.Nope: no object at path 'Nope' under 'T'"}},
    {"a class's own check",
     {{"scenes/a.json", R"({"objects": [{"id": "m", "components": [{"type": "Marker"},
         {"type": "Wire", "fields": {"target": {"ref": "m", "component": "Marker"},
          "method": "Fire"}}]}]})"}},
     {"scenes/a.json: objects[0].components[1]: no method 'Fire' on Marker"}},
    {"project settings",
     {{"project.json", R"({"fixedStep": 0, "layers": )" + layers("Tank") + R"(, "collisions": )" +
                           matrix(3, 5) + R"(, "gravity": -9.8})"}},
     {"project.json: fixedStep: expected a time step above 0, got 0",
      "project.json: layers[6]: layer name 'Tank' is already layer 3",
      "project.json: collisions[3]: layers 3 and 5 collide one way only: the matrix must be "
      "symmetric",
      "project.json: gravity: unknown key 'gravity'"}},
    {"project settings of the wrong shape",
     {{"project.json", R"({"layers": ["Default"], "collisions": ["01"]})"}},
     {"project.json: layers: expected an array of 32 layer names",
      "project.json: collisions: expected an array of 32 rows"}},
};

// Adds nothing to the fixture. It gives these tests a suite of their own, with the fixture's
// folder and resolver().
class BrokenFiles : public LoaderFixture {};

TEST_F(BrokenFiles, EachGivesItsExactErrors) {
    for (const BrokenCase& c : kBroken) {
        // Puts the row's description into each failure message, as the loop runs the whole table
        // inside one test.
        SCOPED_TRACE(c.what);
        // A new folder for each row, and not the fixture's own, so files from one row cannot add
        // errors to the next. It is deleted at the end of the iteration. Rows can therefore reuse
        // scenes/a.json and replace project.json without affecting each other.
        AssetFolder broken;
        for (const auto& [file, text] : c.files)
            broken.write(file, text);
        // An EXPECT and not an ASSERT, so a row that fails does not keep the later rows from
        // running.
        EXPECT_EQ(lines(validateAssets(broken.path(), resolver())), c.errors);
    }
}

TEST_F(BrokenFiles, AMissingProjectFileIsAnError) {
    // Takes away the copy that AssetFolder made in its constructor. The folder itself remains, so
    // one error is expected here, where a missing folder gives two.
    folder.remove("project.json");
    EXPECT_EQ(lines(validateAssets(folder.path(), resolver())),
              (std::vector<std::string>{"project.json: cannot read the file"}));
}

}  // namespace
}  // namespace tb::testing
