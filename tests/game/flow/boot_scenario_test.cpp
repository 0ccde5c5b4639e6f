// Booting the flow scene from its file, as a launch does: the garage shows the profile of the
// store, or a new one that the first save writes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/assets/json_file.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/flow/saved_progress.hpp"
#include "tests/game/support/flow_fixtures.hpp"

namespace game::testing {
namespace {

using Boot = FlowScene;

// Reads the string a label currently holds. The component is dereferenced unchecked, so the named
// object must carry a UiText.
std::string textOf(FlowSceneView& game, std::string_view label) {
    return game.object(label).getComponent<tb::UiText>()->text;
}

TEST_F(Boot, AFirstLaunchShowsANewProfileAndWritesItOnLeaving) {
    boot();
    game.ticks(1);
    EXPECT_TRUE(game.shown("Garage"));
    EXPECT_TRUE(game.shown("StartPanel"));
    EXPECT_FALSE(game.shown("LoadingPanel"));
    EXPECT_EQ(textOf(game, "MoneyText"), "250");
    EXPECT_EQ(textOf(game, "DetailName"), "Scout");
    EXPECT_EQ(textOf(game, "DetailHealth"), "100/100");

    // Quitting is what triggers the save here. The file is then opened as a second store, so the
    // values checked below come from what was written and not from the running game's memory.
    game.scene().broadcastQuit();
    const tb::PreferenceStore file = tb::PreferenceStore::open(world.store().file());
    EXPECT_EQ(file.getInt(progress_keys::UserMoney), 250);
    EXPECT_EQ(file.getInt(progress_keys::TankHealth[2]), 250);
    EXPECT_EQ(file.getInt(progress_keys::TankOwned[0]), 1);
    EXPECT_EQ(file.getInt(progress_keys::TankOwned[1]), 0);
}

TEST_F(Boot, ALaterLaunchShowsTheStoredProfile) {
    // Each stored value differs from a new profile's, so a value that was not loaded shows up:
    // money 4321 instead of 250, health 40 of 100 instead of full.
    boot({{progress_keys::AttackBonusLevel, 2},
          {progress_keys::UserMoney, 4321},
          {progress_keys::TankHealth[0], 40},
          {progress_keys::TankHealth[1], 150},
          {progress_keys::TankHealth[2], 250},
          {progress_keys::MapLevel, 1}});
    game.ticks(1);
    EXPECT_TRUE(game.shown("Garage"));
    EXPECT_EQ(textOf(game, "MoneyText"), "4321");
    EXPECT_EQ(textOf(game, "DetailHealth"), "40/100");
    EXPECT_EQ(textOf(game, "DetailAttack"), "24") << "20 and the second attack bonus";

    // MapLevel counts from zero like the index of mapCopy, so the stored 1 means the second map.
    game.play();
    EXPECT_TRUE(game.mapCopy(1)) << "the stored map level is played";
}

// Searches depth first: an object is tested before its children, and its children before its next
// sibling, so the first match in that order wins. The pointer leads into the caller's tree, which
// lets a test edit the scene through it. Null means no match.
tb::Json* findNamed(tb::Json& objects, std::string_view name) {
    for (tb::Json& o : objects) {
        if (o["name"] == name) return &o;
        if (tb::Json* found = o.contains("children") ? findNamed(o["children"], name) : nullptr)
            return found;
    }
    return nullptr;
}

// Throws on a missing name, so a renamed scene object fails with that name instead of through a
// null pointer.
tb::Json& objectNamed(tb::Json& objects, std::string_view name) {
    if (tb::Json* found = findNamed(objects, name)) return *found;
    throw std::out_of_range("the flow scene has no object " + std::string(name));
}

// All six edits go into one load, so the test also shows that checking carries on past the first
// problem and reports each of them.
TEST_F(Boot, ABrokenFlowSceneIsNamedAndNotStarted) {
    const std::string errors = game.loadEdited([](tb::Json& scene) {
        tb::Json& objects = scene["objects"];
        objectNamed(objects, "StartController")["name"] = "Flow";
        objectNamed(objects, "Level2")["components"][0]["fields"].erase("LevelMap");
        objectNamed(objects, "Level3")["components"][0]["fields"]["BonusMoney"] = -1;
        objectNamed(objects, "Map3")["components"][0]["fields"].erase("TowerParent");
        objectNamed(objects, "Profile")["components"][0]["fields"]["MoneyBonus"] = {0, 5};
        // The gate is reached by position, as the second child of Map1, so reordering those
        // children would make this edit hit another object. The script must likewise stay the
        // first component.
        tb::Json& gate = objectNamed(objects, "Map1")["children"][1]["components"][0];
        gate["fields"]["isTrigger"] = false;
    });
    // Each problem is looked for as a substring, so the order of the messages does not matter.
    for (const char* problem :
         {"the last gates look for an object named \"StartController\"",
          "LevelData on 'Level2': LevelMap is not set",
          "LevelData on 'Level3': BonusMoney is -1, the balance after a finish cannot be negative",
          "MapScript on 'Map3': TowerParent (the holder of the tower slots) is not set",
          "userdata: MoneyBonus has 2 entries, needs at least 10",
          "MapLastGate on 'LastGate': it has no trigger collider to be driven into"})
        EXPECT_NE(errors.find(problem), std::string::npos) << problem << "\nin:\n" << errors;
    EXPECT_FALSE(game.object("Profile").activeInHierarchy()) << "nothing starts";
}

}  // namespace
}  // namespace game::testing
