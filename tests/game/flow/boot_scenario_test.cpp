// Booting the flow scene from its file, as a launch does: the garage shows the profile of the
// store, or a new one that the first save writes.
#include <gtest/gtest.h>

#include "engine/core/scene.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/flow/saved_progress.hpp"
#include "tests/game/support/flow_fixtures.hpp"

namespace game::testing {
namespace {

namespace keys = progress_keys;
using Boot = FlowScene;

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

    game.scene().broadcastQuit();
    const tb::PreferenceStore file = tb::PreferenceStore::open(world.store().file());
    EXPECT_EQ(file.getInt(keys::UserMoney), 250);
    EXPECT_EQ(file.getInt(keys::TankHealth[2]), 250);
    EXPECT_EQ(file.getInt(keys::TankOwned[0]), 1);
    EXPECT_EQ(file.getInt(keys::TankOwned[1]), 0);
}

TEST_F(Boot, ALaterLaunchShowsTheStoredProfile) {
    boot({{keys::AttackBonusLevel, 2},
          {keys::UserMoney, 4321},
          {keys::TankHealth[0], 40},
          {keys::TankHealth[1], 150},
          {keys::TankHealth[2], 250},
          {keys::MapLevel, 1}});
    game.ticks(1);
    EXPECT_TRUE(game.shown("Garage"));
    EXPECT_EQ(textOf(game, "MoneyText"), "4321");
    EXPECT_EQ(textOf(game, "DetailHealth"), "40/100");
    EXPECT_EQ(textOf(game, "DetailAttack"), "24") << "20 and the second attack bonus";

    game.play();
    EXPECT_TRUE(game.mapCopy(1)) << "the stored map level is played";
}

}  // namespace
}  // namespace game::testing
