// The flow controller's two loading sequences on the flow scene: their texts and timing, what
// they show and hide, resuming a map, the tank's death, and the mended faults of the flow.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/game/support/flow_fixtures.hpp"

namespace game::testing {
namespace {

using Flow = FlowScene;
using TextAt = std::pair<std::string, int>;

// Each loading text shown from now on, with the tick it appeared in, until `done` (that last
// tick included as "done").
template <class Done>
std::vector<TextAt> loadingTexts(FlowSceneView& game, Done done, int maxTicks = 400) {
    std::vector<TextAt> seen = {{game.loadingText(), 0}};
    for (int tick = 1; tick <= maxTicks; ++tick) {
        game.ticks(1);
        if (game.loadingText() != seen.back().first) seen.push_back({game.loadingText(), tick});
        if (done()) {
            seen.push_back({"done", tick});
            break;
        }
    }
    return seen;
}

int rootsNamed(tb::Scene& scene, std::string_view name) {
    int n = 0;
    for (const tb::SceneObject* root : scene.roots())
        n += root->name() == name && !root->removalPending();
    return n;
}

bool interactable(FlowSceneView& game, std::string_view button) {
    return game.object(button).getComponent<tb::UiButton>()->interactable;
}

TEST_F(Flow, LoadingTextsStepEverySecondOnBothSequences) {
    boot();
    game.flow().SetupGame();
    const std::vector<TextAt> entry = loadingTexts(game, [&] { return game.shown("GamePanel"); });
    // The entry waits one frame after taking the tank, so it lasts four seconds and a frame.
    EXPECT_EQ(entry, (std::vector<TextAt>{{"Loading", 0},
                                          {"Loading.", 50},
                                          {"Loading..", 101},
                                          {"Loading...", 151},
                                          {"done", 201}}));

    game.flow().BackMenuVoid();
    const std::vector<TextAt> back = loadingTexts(game, [&] { return game.shown("Garage"); });
    EXPECT_EQ(back, (std::vector<TextAt>{{"Loading", 0},
                                         {"Loading.", 50},
                                         {"Loading..", 100},
                                         {"Loading...", 150},
                                         {"done", 200}}));
}

TEST_F(Flow, TheEntryShowsThePlaySideAndTheReturnTheGarage) {
    boot();
    for (const char* shown : {"TitleBackdrop", "LoadingBackdrop", "Garage", "StartPanel"})
        EXPECT_TRUE(game.shown(shown)) << "all but the last three menu objects at start";
    for (const char* hidden : {"GarageBackdrop", "GarageLights", "GarageTurntable", "MenuMoney"})
        EXPECT_FALSE(game.shown(hidden)) << hidden;

    game.play();
    for (const char* hidden : {"TitleBackdrop", "LoadingBackdrop", "Garage", "GarageBackdrop",
                               "GarageLights", "MenuCam", "LoadingPanel", "StartPanel"})
        EXPECT_FALSE(game.shown(hidden)) << hidden;
    for (const char* shown : {"Arena", "GameLight", "GameCam", "GamePanel", "Scout"})
        EXPECT_TRUE(game.shown(shown)) << shown;
    EXPECT_TRUE(interactable(game, "Back"));
    EXPECT_EQ(game.profile().activeTank->transform().position(), tb::Vec3(182, 0.5f, -20));
    ASSERT_TRUE(game.mapCopy(0));
    EXPECT_TRUE(game.mapCopy(0)->activeInHierarchy());
    EXPECT_EQ(game.mapCopy(0)->transform().position(), tb::Vec3(182, 0, 0));

    game.flow().BackMenuVoid();
    game.ticks(1);
    EXPECT_TRUE(game.shown("LoadingBackdrop")) << "during the return";
    EXPECT_FALSE(game.shown("TitleBackdrop"));
    EXPECT_FALSE(interactable(game, "Back"));
    game.seconds(4.0);
    for (const char* hidden : {"TitleBackdrop", "LoadingBackdrop", "Scout", "GameCam", "GamePanel",
                               "LoadingPanel", "StartPanel", "Arena", "Map1"})
        EXPECT_FALSE(game.shown(hidden)) << hidden;
    for (const char* shown :
         {"GarageBackdrop", "GarageLights", "MenuMoney", "Garage", "MenuCam", "GameLight"})
        EXPECT_TRUE(game.shown(shown)) << shown;
    EXPECT_TRUE(game.mapCopy(0)->activeInHierarchy()) << "the copy waits to be resumed";
}

TEST_F(Flow, BackThenPlayResumesTheSameMapCopyWithItsDeadTowers) {
    boot();
    game.play();
    tb::SceneObject* copy = game.mapCopy(0);
    game.tower(0, 0).TakeDamage(1000);
    game.profile().activeTank->transform().setPosition({190, 0.5f, 3});
    game.ticks(2);
    EXPECT_EQ(game.mapScript(0).deathTower, 1);

    game.back();
    game.play();
    EXPECT_EQ(game.mapCopy(0), copy);
    EXPECT_EQ(rootsNamed(game.scene(), "Map1"), 1);
    EXPECT_EQ(game.mapScript(0).deathTower, 1);
    EXPECT_EQ(game.mapScript(0).towerCount, 2);
    EXPECT_EQ(game.profile().activeTank->transform().position(), tb::Vec3(190, 0.5f, 3));
}

TEST_F(Flow, ADeadTankReturnsAfterThreeSecondsAndComesBackWhereItDied) {
    boot();
    game.profile().money = 1000;
    game.play();
    game.profile().activeTank->transform().setPosition({186, 0.5f, 10});
    game.tank(0).TakeADamage(100000);
    game.seconds(2.9);
    EXPECT_FALSE(game.shown("LoadingPanel"));
    game.seconds(0.2);
    EXPECT_TRUE(game.shown("LoadingPanel"));
    game.seconds(4.0);
    ASSERT_TRUE(game.shown("Garage"));
    EXPECT_EQ(game.tank(0).TankHealth, 0);

    game.garage().TankRepair();
    EXPECT_EQ(game.tank(0).TankHealth, 100);
    game.play();
    EXPECT_EQ(game.profile().activeTank->transform().position(), tb::Vec3(186, 0.5f, 10));
    EXPECT_EQ(game.profile().activeTank->layer(), TankScript::kAliveLayer);
}

// Mended: a second Play or back while a sequence runs started a second sequence beside it.
TEST_F(Flow, PlayAndBackAreIgnoredWhileASequenceRuns) {
    boot();
    game.flow().SetupGame();
    game.ticks(60);
    EXPECT_FALSE(interactable(game, "Play")) << "the garage is locked under the loading panel";
    game.flow().SetupGame();
    game.flow().BackMenuVoid();
    const std::vector<TextAt> entry = loadingTexts(game, [&] { return game.shown("GamePanel"); });
    EXPECT_EQ(entry.back(), (TextAt{"done", 141})) << "the first entry's end, not a new one's";
    EXPECT_EQ(entry.front().first, "Loading.") << "the text was not started over";
    game.ticks(300);
    EXPECT_EQ(rootsNamed(game.scene(), "Map1"), 1) << "one map copy";
    EXPECT_TRUE(game.shown("GamePanel")) << "and no return was started";

    game.flow().BackMenuVoid();
    game.ticks(100);
    game.flow().BackMenuVoid();
    game.flow().SetupGame();
    const std::vector<TextAt> back = loadingTexts(game, [&] { return game.shown("Garage"); });
    EXPECT_EQ(back.back(), (TextAt{"done", 100}));
    game.ticks(300);
    EXPECT_TRUE(game.shown("Garage"));
    EXPECT_FALSE(game.shown("GamePanel"));
}

// Mended: the tank was read a second after Play, so a carousel move under the loading panel
// played another tank (perhaps one not owned, or destroyed).
TEST_F(Flow, TheTankAndMapAreTakenWhenPlayIsPressed) {
    boot();
    game.flow().SetupGame();
    game.ticks(10);
    game.profile().tankLevel = 2;
    game.profile().level = 2;
    game.play();
    EXPECT_EQ(game.profile().activeTank.get(), game.profile().Tanks[0].get());
    EXPECT_TRUE(game.shown("Scout"));
    EXPECT_FALSE(game.shown("Titan"));
    EXPECT_TRUE(game.mapCopy(0));
    EXPECT_FALSE(game.mapCopy(2));
    EXPECT_EQ(game.profile().level, 0);
}

// Mended with it: the garage takes no press while the loading panel shows.
TEST_F(Flow, TheGarageTakesNoPressUnderTheLoadingPanel) {
    boot();
    game.profile().money = 1000;
    auto* ui = game.scene().system<tb::UiSystem>();
    auto tap = [&] {
        const tb::Vec2 attackBonusButton{960, 540};
        ui->handlePointer(1, tb::PointerPhase::Press, attackBonusButton);
        ui->handlePointer(1, tb::PointerPhase::Release, attackBonusButton);
        game.ticks(1);
    };
    game.ticks(1);
    tap();
    EXPECT_EQ(game.profile().AttackBonusLevel, 1) << "the garage's attack bonus button";
    game.flow().SetupGame();
    game.ticks(1);
    tap();
    game.profile().DefenseBonusVoid();
    game.garage().SelectRightVoid();
    EXPECT_EQ(game.profile().AttackBonusLevel, 1);
    EXPECT_EQ(game.profile().DefenseBonusLevel, 0);
    EXPECT_EQ(game.profile().money, 900);
    EXPECT_EQ(game.garage().selectTank, 0);
}

// Mended: the return position was taken as a local position and given back as a world one.
TEST_F(Flow, TheTankComesBackWhereItWasUnderAMovedParent) {
    boot();
    game.object("Vehicles").transform().setPosition({10, 0, 0});
    game.play();
    EXPECT_EQ(game.profile().activeTank->transform().position(), tb::Vec3(192, 0.5f, -20))
        << "a fresh entry places the tank by its local start position";
    const tb::Vec3 left{187, 0.5f, 4};
    game.profile().activeTank->transform().setPosition(left);
    game.back();
    game.play();
    EXPECT_EQ(game.profile().activeTank->transform().position(), left);
}

// Mended: a resumed entry into a level whose copy is gone (or into another level than the one
// left) put the tank at the saved position over nothing.
TEST_F(Flow, AResumeWithoutTheCopyLeftBehindStartsTheLevelFresh) {
    boot({{"AttackBonusLevel", 0}, {"lockMaps", 1}});
    game.play();
    game.back();
    ASSERT_TRUE(game.flow().reSet);
    game.garage().SelectMap(1);
    game.play();
    ASSERT_TRUE(game.mapCopy(1));
    EXPECT_TRUE(game.mapCopy(1)->activeInHierarchy());
    EXPECT_EQ(game.profile().activeTank->transform().position(), tb::Vec3(182, 0.5f, -25));
    EXPECT_FALSE(game.mapCopy(0)) << "the other map's copy went";
    EXPECT_EQ(rootsNamed(game.scene(), "Map1"), 0);
}

TEST_F(Flow, ALevelAskedToResumeWithoutACopyStartsFresh) {
    boot();
    game.profile().TankRealoaded();
    game.level(1).LevelSetup(true, {5, 5, 5});
    ASSERT_TRUE(game.mapCopy(1));
    EXPECT_TRUE(game.mapCopy(1)->activeInHierarchy());
    EXPECT_EQ(game.profile().activeTank->transform().position(), tb::Vec3(182, 0.5f, -25));
}

TEST_F(Flow, AnAuthoredResumeFlagOnTheFirstEntryStartsFresh) {
    load();
    game.flow().reSet = true;
    game.ticks(1);
    game.play();
    ASSERT_TRUE(game.mapCopy(0));
    EXPECT_EQ(game.profile().activeTank->transform().position(), tb::Vec3(182, 0.5f, -20));
}

// Mended: a return while a dead tank waits for its own left that return pending, to run a
// second return three seconds later.
TEST_F(Flow, AReturnTakesThePlaceOfAPendingDeathReturn) {
    boot();
    game.play();
    game.tank(0).TakeADamage(100000);
    game.seconds(1.0);
    game.flow().BackMenuVoid();
    EXPECT_FALSE(game.tank(0).isScheduled("TankDeathReturnMenu")) << "cancelled by the return";
    EXPECT_EQ(game.tank(0).object().layer(), TankScript::kAliveLayer) << "and settled at once";
    game.seconds(4.0);
    ASSERT_TRUE(game.shown("Garage"));
    game.seconds(5.0);
    EXPECT_TRUE(game.shown("Garage"));
    EXPECT_FALSE(game.shown("LoadingPanel")) << "no second return";
    EXPECT_FALSE(game.tank(0).dead());
}

}  // namespace
}  // namespace game::testing
