#include <gtest/gtest.h>

#include "engine/ui/ui_text.hpp"
#include "game/flow/saved_progress.hpp"
#include "tests/game/support/flow_fixtures.hpp"

namespace game::testing {
namespace {

using Boot = FlowScene;

std::string textOf(FlowSceneView& game, std::string_view label) {
    return game.object(label).getComponent<tb::UiText>()->text;
}

TEST_F(Boot, FirstLaunchShowsTheGarageWithANewProfile) {
    boot();
    game.ticks(1);
    EXPECT_TRUE(game.shown("Garage"));
    EXPECT_TRUE(game.shown("TitleBackdrop"));
    EXPECT_FALSE(game.shown("LoadingPanel"));
    EXPECT_EQ(textOf(game, "MoneyText"), "250");
    EXPECT_EQ(textOf(game, "DetailName"), "Scout");
    EXPECT_EQ(textOf(game, "DetailHealth"), "100/100");
}

}  // namespace
}  // namespace game::testing
