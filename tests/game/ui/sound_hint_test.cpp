// The hint beside the sound toggle: shown while the effects are off and the toggle has never been
// touched, gone from the first touch on, also after a relaunch; beside the toggles, never on them.
#include <gtest/gtest.h>

#include "engine/platform/preference_store.hpp"
#include "game/ui/SoundHint.hpp"
#include "tests/game/support/flow_fixtures.hpp"
#include "tests/game/support/screen_layout.hpp"
#include "tests/game/support/ui_fixtures.hpp"

namespace game::testing {
namespace {

TEST(SoundHintTest, ShowsUntilTheToggleIsFirstTouchedAndStaysGoneAfterARelaunch) {
    MenuWorld first;
    first.boot();
    first.ticks(2);
    EXPECT_TRUE(first.shown("SoundSettings/SoundHint"));
    EXPECT_FALSE(first.store().hasKey(SoundHint::kSeenKey));
    ASSERT_TRUE(first.tap("SoundSettings/SoundButton"));
    first.ticks(1);
    EXPECT_FALSE(first.shown("SoundSettings/SoundHint"));
    ASSERT_TRUE(first.tap("SoundSettings/SoundButton"));  // effects off again
    first.ticks(1);
    EXPECT_FALSE(first.shown("SoundSettings/SoundHint")) << "seen once is seen";

    MenuWorld next;
    handStoreTo(first, next);
    EXPECT_EQ(next.store().getInt(SoundHint::kSeenKey), 1) << "on the disk at once";
    next.boot();
    next.ticks(2);
    EXPECT_FALSE(next.shown("SoundSettings/SoundHint"));
}

TEST(SoundHintTest, ARelaunchWithoutATouchShowsItAgain) {
    MenuWorld first;
    first.boot();
    first.ticks(2);
    ASSERT_TRUE(first.tap("SoundSettings/MusicButton"));  // the other toggle
    first.ticks(1);
    EXPECT_TRUE(first.shown("SoundSettings/SoundHint"));
    MenuWorld next;
    handStoreTo(first, next);
    next.boot();
    next.ticks(2);
    EXPECT_TRUE(next.shown("SoundSettings/SoundHint"));
}

TEST(SoundHintTest, SitsBesideTheTogglesOnScreen) {
    MenuWorld world;
    world.boot();
    for (const tb::PixelSize window : {tb::PixelSize{844, 390}, tb::PixelSize{1280, 720},
                                       tb::PixelSize{1920, 1080}, tb::PixelSize{2400, 1080}}) {
        world.setWindow(window.width, window.height);
        const tb::PixelRect hint = world.screenRect("SoundSettings/SoundHint");
        EXPECT_GE(hint.x, 0.0f);
        EXPECT_GE(hint.y, 0.0f);
        for (const char* toggle : {"SoundSettings/SoundButton", "SoundSettings/MusicButton"})
            EXPECT_FALSE(overlap(hint, world.screenRect(toggle))) << toggle << " " << window.width;
    }
}

}  // namespace
}  // namespace game::testing
