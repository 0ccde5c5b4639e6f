// The store's video buttons in the game's own scene: dimmed and marked while no rewarded video
// is loaded, a press then says so in the store, and once a video has loaded they are lit and a
// press plays it.
#include <gtest/gtest.h>

#include "engine/ui/ui_animator.hpp"
#include "game/ui/StorePanelScript.hpp"
#include "game/ui/StoreVideoOffer.hpp"
#include "tests/game/support/ui_fixtures.hpp"

namespace game::testing {
namespace {

class StoreWorld : public MenuWorld {
public:
    StoreWorld() {
        bootGame();
        component<tb::UiAnimator>("StartMenu").setBool("Open", false);
        component<StorePanelScript>("StorePanel").storePanelOpen(true);
        seconds(0.6);
    }
    const tb::UiButton& button(const char* name) const {
        return component<tb::UiButton>(std::string("StorePanel/Card/") + name);
    }
    std::string watchLabel(const char* name) const {
        return text(std::string("StorePanel/Card/") + name + "/Watch/Label");
    }
};

const char* const kVideoButtons[] = {"MoneyReward", "BombReward"};

TEST(StoreVideo, APressWithNoVideoLoadedSaysSo) {
    for (const char* name : kVideoButtons) {
        SCOPED_TRACE(name);
        StoreWorld world;  // the first rewarded video loads five seconds after the start
        ASSERT_FALSE(world.ads().isLoaded("Rewarded_Android"));
        EXPECT_LT(world.button(name).tint().a, 1.0f) << "dimmed";
        EXPECT_EQ(world.watchLabel(name), "LOADING");
        EXPECT_FALSE(world.shown("StorePanel/Notice"));
        ASSERT_TRUE(world.tap(std::string("StorePanel/Card/") + name, 1));
        world.ticks(1);
        EXPECT_TRUE(world.shown("StorePanel/Notice"));
        EXPECT_EQ(world.text("StorePanel/Notice"),
                  "No video available right now, try again in a moment");
        EXPECT_FALSE(world.ads().showing());
        world.seconds(StoreVideoOffer::kNoticeSeconds + 0.2);
        EXPECT_FALSE(world.shown("StorePanel/Notice")) << "the notice goes by itself";
    }
}

TEST(StoreVideo, ALoadedVideoLightsTheButtonsAndAPressPlaysIt) {
    StoreWorld world;
    world.seconds(6);
    ASSERT_TRUE(world.ads().isLoaded("Rewarded_Android"));
    for (const char* name : kVideoButtons) {
        EXPECT_FLOAT_EQ(world.button(name).tint().a, 1.0f) << name;
        EXPECT_EQ(world.watchLabel(name), "WATCH") << name;
    }
    ASSERT_TRUE(world.tap("StorePanel/Card/MoneyReward", 1));
    world.ticks(3);
    EXPECT_TRUE(world.ads().showing());
    EXPECT_FALSE(world.shown("StorePanel/Notice"));
    EXPECT_EQ(world.watchLabel("BombReward"), "LOADING") << "the loaded video is in use";
}

}  // namespace
}  // namespace game::testing
