// Broken bindings in the scene data are load-time problems that name the control and the input.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/json_file.hpp"
#include "tests/game/support/controls_fixtures.hpp"

namespace game::testing {
namespace {

// The fields of the n-th button's binding in bindings.json.
tb::Json& bindingOf(tb::Json& doc, std::size_t n) {
    // The path goes by position, so reordering objects, children or components in bindings.json
    // makes the cases edit something else. The expected messages show the places relied on: child
    // 0 is LeftButton, 4 is FireButton and 7 is ZoomIn.
    return doc["objects"][2]["children"][n]["components"][3]["fields"];
}

// Each case edits the parsed bindings.json before it is loaded and compares the text of the
// reported problems with what it expects.
TEST(ControlBindingChecks, NameTheControlAndTheInput) {
    struct Case {
        const char* name;
        std::function<void(tb::Json&)> edit;
        // A part of the expected text, not all of it; empty means that the edit must load without
        // a problem.
        const char* problem;
    };
    const Case cases[] = {
        {"a misspelt key", [](tb::Json& d) { bindingOf(d, 4)["keys"] = {"Spcae"}; },
         "ControlBinding on 'FireButton', keys: 'Spcae' is no key"},
        {"a gamepad name given as a key", [](tb::Json& d) { bindingOf(d, 6)["keys"] = {"Y"}; }, ""},
        {"a misspelt gamepad input",
         [](tb::Json& d) { bindingOf(d, 4)["gamepad"] = {"RightTriger"}; },
         "ControlBinding on 'FireButton', gamepad: 'RightTriger' is no gamepad input"},
        {"a key given as a gamepad input",
         [](tb::Json& d) { bindingOf(d, 0)["gamepad"] = {"Left"}; },
         "ControlBinding on 'LeftButton', gamepad: 'Left' is no gamepad input"},
        {"a wheel of two", [](tb::Json& d) { bindingOf(d, 7)["wheel"] = 2; },
         "ControlBinding on 'ZoomIn', wheel: 2 is not -1, 0 or 1"},
        {"a stick that lets go above its press point",
         [](tb::Json& d) {
             // Pressing at 0.3 and letting go at 0.6 is the wrong way round: the release point has
             // to lie below the press point.
             bindingOf(d, 0)["stickPressAt"] = 0.3;
             bindingOf(d, 0)["stickReleaseAt"] = 0.6;
         },
         "ControlBinding on 'LeftButton', stickPressAt and stickReleaseAt"},
        {"a binding with no button",
         [](tb::Json& d) {
             // The first object, 'Probe', carries no button, so a binding added to it has nothing
             // to press.
             d["objects"][0]["components"].push_back(
                 {{"type", "ControlBinding"}, {"fields", {{"keys", {"P"}}}}});
         },
         "ControlBinding on 'Probe', no button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps one edit from showing up in the next.
        ControlsWorld world;
        const std::string problems = world.problemsLoading("bindings.json", c.edit);
        // The empty case needs its own branch, because find("") succeeds in any text and would
        // hide a problem.
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(problems, "") << "Y is also a key";
        } else {
            EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
            EXPECT_NE(problems.find("bindings.json"), std::string::npos) << problems;
        }
    }
}

}  // namespace
}  // namespace game::testing
