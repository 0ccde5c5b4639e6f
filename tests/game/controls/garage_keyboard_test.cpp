// The garage played from the keyboard alone, from the first screen to a level and back: the
// game's own garage, store and sound templates with their bindings, on a small flow scene.
#include <gtest/gtest.h>

#include "game/controls/ControlBinding.hpp"
#include "game/controls/MenuFocus.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/userdata.hpp"
#include "game/ui/SelectPanelScript.hpp"
#include "game/ui/SoundController.hpp"
#include "tests/game/support/controls_fixtures.hpp"

namespace game::testing {
namespace {

using tb::Key;

// The path is relative to Garage. It is copied into a string first because a literal cannot be
// joined to a string_view.
std::string hintOn(GarageControls& g, std::string_view path) {
    return g.world.component<ControlBinding>("Garage/" + std::string(path)).hint().text();
}

TEST(GarageByKeyboard, FromTheFirstScreenToPlay) {
    GarageControls g;
    ASSERT_TRUE(g.world.shown("Garage"));
    // Hints stay empty until a key is used, so this check has to come before the first tap.
    EXPECT_EQ(hintOn(g, "PlayButton"), "") << "no key used yet";

    g.world.tap(Key::Right);
    g.world.idle(1);  // what a click shows takes its hint and the focus from its first frame
    EXPECT_EQ(g.garage().selectTank, 1);
    EXPECT_FALSE(g.world.shown("Garage/PlayButton")) << "the second tank is not owned";
    // Right was the first key used, so the hints are showing from here on, each naming the key of
    // its own button.
    EXPECT_EQ(hintOn(g, "BuyButton"), "Enter");
    EXPECT_EQ(hintOn(g, "SelectLeft"), "Left");

    g.world.tap(Key::Enter);
    // Buying swaps the buttons, and Play needs a frame on screen before it can take the focus that
    // is checked below.
    g.world.idle(1);
    EXPECT_TRUE(g.garage().owns(1));
    EXPECT_EQ(g.profile().money, 500);
    EXPECT_TRUE(g.world.shown("Garage/PlayButton"));
    EXPECT_EQ(g.menuFocus().focus(), &g.button("PlayButton")) << "the focus lands on Play";

    // What has no key of its own is reached with the focus: Down steps, Space presses.
    ASSERT_TRUE(g.focusWithKeys(g.button("Upgrades/Attack/Buy")));
    EXPECT_TRUE(g.button("Upgrades/Attack/Buy").focused()) << "its ring shows";
    g.world.tap(Key::Space);
    EXPECT_EQ(g.profile().AttackBonusLevel, 1);
    // The money falls from 500 to 400, so this upgrade cost 100. A second press by the same Space
    // would show up here as a lower sum.
    EXPECT_EQ(g.profile().money, 400);

    g.world.tap(Key::M);
    EXPECT_FALSE(g.world.component<SoundController>("SoundSettings").musicBool);

    // The focus was last put on the attack upgrade. If Enter pressed the focus as Space does, it
    // would go to that button and no sequence would start.
    g.world.tap(Key::Enter);
    EXPECT_TRUE(g.flow().InSequence()) << "Enter pressed Play wherever the focus was";
    g.world.idleSeconds(4.1);
    EXPECT_TRUE(g.world.shown("GamePanel"));
    EXPECT_FALSE(g.world.shown("Garage"));
    EXPECT_EQ(g.profile().activeTank.get(), &g.world.object("Vehicles/Brawler"));
    EXPECT_TRUE(g.world.shown("Vehicles/Brawler"));
}

TEST(GarageByKeyboard, ADestroyedTankIsRepairedBeforeEnterPlaysIt) {
    // The fixture starts with 2000 in money, the sum the repair is taken from below, and with the
    // first tank in a state that keeps Play from being pressed.
    GarageControls g(2000, 0);
    EXPECT_FALSE(g.button("PlayButton").interactable);
    g.world.tap(Key::Enter);
    EXPECT_FALSE(g.flow().InSequence()) << "Play is not interactable, for Enter as for a finger";

    ASSERT_TRUE(g.focusWithKeys(g.button("Details/RepairButton")));
    g.world.tap(Key::Space);
    g.world.idle(1);
    // The price is asked for after the repair has been paid, so this sum relies on repairPriceOf
    // giving the same answer for a repaired tank as for a destroyed one.
    EXPECT_EQ(g.profile().money, 2000 - g.garage().repairPriceOf(0));
    EXPECT_TRUE(g.button("PlayButton").interactable);
    g.world.tap(Key::Enter);
    EXPECT_TRUE(g.flow().InSequence());
}

TEST(GarageByKeyboard, EscapeClosesTheStoreAndWhatItCoversIgnoresTheKeys) {
    GarageControls g;
    ASSERT_TRUE(g.focusWithKeys(g.button("TopBar/StoreButton")));
    g.world.tap(Key::Space);
    ASSERT_TRUE(g.storeOpen());
    g.world.idleSeconds(0.5);

    // Both keys work in the open garage, Enter on Play and Right on the tank choice. With the
    // store on top neither may get through, so the selected tank stays 0.
    g.world.tap(Key::Enter);
    g.world.tap(Key::Right);
    EXPECT_FALSE(g.flow().InSequence()) << "Play lies under the store";
    EXPECT_EQ(g.garage().selectTank, 0);
    EXPECT_EQ(g.menuFocus().focus(), &g.button("StorePanel/Card/MoneyReward"))
        << "the focus moved into the store";

    g.world.tap(Key::Escape);
    EXPECT_FALSE(g.storeOpen());
    g.world.idleSeconds(0.5);
    // The same Enter now starts the game, which shows that it was the store that held it back
    // before and not the state of Play.
    g.world.tap(Key::Enter);
    EXPECT_TRUE(g.flow().InSequence());
}

TEST(GarageByKeyboard, EscapeIsTheBackControlInPlayButNotWhileALevelLoads) {
    GarageControls g;
    g.world.tap(Key::Enter);
    // Escape falls in the middle of the entry: 2 seconds before it and 2.2 after it make 4.2, just
    // past the 4.1 that the other tests allow for a whole sequence.
    g.world.idleSeconds(2);
    g.world.tap(Key::Escape);
    g.world.idleSeconds(2.2);
    ASSERT_TRUE(g.world.shown("GamePanel")) << "the entry ran to its end";
    // A return started or remembered from the early Escape would still be running now, or would
    // have taken GamePanel away.
    EXPECT_FALSE(g.flow().InSequence()) << "no return was started on the way";

    // The key that was ignored during loading works once the entry is over, so the early press has
    // not used it up.
    g.world.tap(Key::Escape);
    EXPECT_TRUE(g.flow().InSequence());
    g.world.idleSeconds(4.1);
    EXPECT_TRUE(g.world.shown("Garage"));
    EXPECT_FALSE(g.world.shown("GamePanel"));
    EXPECT_EQ(g.menuFocus().focus(), &g.button("PlayButton")) << "back in the garage, on Play";
}

}  // namespace
}  // namespace game::testing
