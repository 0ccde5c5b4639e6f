// The in-game display, its self-hiding notice and the store panel, from the game's templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_image.hpp"
#include "game/flow/LevelData.hpp"
#include "game/flow/MapScript.hpp"
#include "game/flow/userdata.hpp"
#include "game/shared/soundCall.hpp"
#include "tests/game/support/ui_fixtures.hpp"

namespace game::testing {
namespace {

// A launch with the HUD shown over map copies whose counters the test sets.
class HudView {
public:
    // Ties each level to a map copy already in the scene, so no level has to be started to give
    // the HUD something to count. This is done before the HUD is shown, so it finds the copies
    // from its first refresh.
    HudView() {
        world.boot();
        for (int i = 0; i < 3; ++i)
            level(i).CloneMap = world.object("MapCopies/MapCopy" + std::to_string(i + 1));
        world.object("Hud").setActive(true);
    }
    userdata& profile() { return world.component<userdata>("Profile"); }
    // Levels and maps are numbered from 0 here, as in the profile, and from 1 in the object names:
    // level(0) is Level1.
    LevelData& level(int i) {
        return world.component<LevelData>("StartController/Level" + std::to_string(i + 1));
    }
    MapScript& map(int i) {
        return world.component<MapScript>("MapCopies/MapCopy" + std::to_string(i + 1));
    }
    std::string label(std::string_view path) { return world.text("Hud/" + std::string(path)); }
    float fill() { return world.component<tb::UiImage>("Hud/Towers/Track/Fill").fillAmount(); }

    MenuWorld world;
};

// The counters are set on the copy for the case's own level, so the HUD must go from the profile's
// level to that level's map to find them. A tick is needed before reading, as the labels are
// refreshed by the frame.
TEST(Hud, ShowsMoneyMapTowersAndBombs) {
    struct Case {
        const char* name;
        int level, dead, total;
        const char *levelText, *towers;
        float fill;
    };
    // The fill is the towers down divided by the total: 1 of 4 gives 0.25. With no towers the
    // division would be 0 by 0, and the bar must show 0 instead.
    const Case cases[] = {
        {"first map, none down", 0, 0, 3, "0/3", "0/3", 0.0f},
        {"third map, one of four down", 2, 1, 4, "2/3", "1/4", 0.25f},
        {"all down", 1, 2, 2, "1/3", "2/2", 1.0f},
        {"a map with no towers", 0, 0, 0, "0/3", "0/0", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudView hud;
        hud.profile().money = 1234;
        hud.profile().bombCount = 7;
        hud.profile().level = c.level;
        hud.map(c.level).deathTower = c.dead;
        hud.map(c.level).totalTower = c.total;
        hud.world.ticks(1);
        EXPECT_EQ(hud.label("Money/Value"), "1234");
        EXPECT_EQ(hud.label("Bombs/Value"), "7");
        EXPECT_EQ(hud.label("Level/Value"), c.levelText) << "the stored level itself, no 1 added";
        EXPECT_EQ(hud.label("Towers/Count"), c.towers);
        EXPECT_FLOAT_EQ(hud.fill(), c.fill);
    }
}

// The first tick puts 1/2 and 0.5 on display. Then the map is taken away in one of two ways, and
// the tower count and bar must keep those values while money and level go on changing.
TEST(Hud, KeepsTheTowerDisplaysWhenThereIsNoMapInPlay) {
    struct Case {
        const char* name;
        int level;
        bool copyGone;
    };
    const Case cases[] = {{"past the last map", 3, false},
                          {"copy destroyed by the finish", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudView hud;
        hud.map(1).deathTower = 1;
        hud.map(1).totalTower = 2;
        hud.profile().level = 1;
        hud.world.ticks(1);
        // The level stays at 1 in this case, so the emptied handle alone is what the HUD must cope
        // with. In the other case the level is 3, one past the last index, so there is no level to
        // ask.
        if (c.copyGone) hud.level(1).CloneMap.reset();
        hud.profile().level = c.level;
        hud.profile().money = 900;
        hud.world.ticks(1);
        EXPECT_EQ(hud.label("Towers/Count"), "1/2");
        EXPECT_FLOAT_EQ(hud.fill(), 0.5f);
        EXPECT_EQ(hud.label("Money/Value"), "900");
        EXPECT_EQ(hud.label("Level/Value"), std::to_string(c.level) + "/3");
    }
}

// No tick runs between a switch and the checks after it, so the music must change as part of
// showing or hiding the HUD, not on a later frame.
TEST(Hud, GameMusicRunsExactlyWhileTheHudIsShown) {
    MenuWorld world;
    world.boot();
    const soundCall& sounds = soundCall::of(world.scene());
    tb::AudioSource& menu = *sounds.source(Sound::menuMusicSound);
    tb::AudioSource& game = *sounds.source(Sound::gameMusicSound);
    EXPECT_TRUE(menu.isPlaying()) << "the menu music starts with the scene";
    EXPECT_FALSE(game.isPlaying());
    world.object("Hud").setActive(true);
    EXPECT_TRUE(game.isPlaying());
    EXPECT_FALSE(menu.isPlaying());
    world.object("Hud").setActive(false);
    EXPECT_FALSE(game.isPlaying());
    EXPECT_TRUE(menu.isPlaying());
}

// At 3 + 1.96 = 4.96 seconds the notice must still be up, and two ticks later it must be gone. Had
// the second setActive restarted the count, it would have stayed until 8 seconds.
TEST(Notice, HidesFiveSecondsAfterItWasFirstShown) {
    HudView hud;
    tb::SceneObject& notice = hud.world.object("Hud/ErrorText");
    notice.setActive(true);
    hud.world.seconds(3);
    notice.setActive(true);  // the gate raises it again while it is up
    hud.world.seconds(1.96);
    EXPECT_TRUE(notice.activeSelf());
    hud.world.ticks(2);
    EXPECT_FALSE(notice.activeSelf()) << "five seconds after the first showing";
}

TEST(Notice, ShownAgainAfterBeingSwitchedOffCountsAfresh) {
    HudView hud;
    tb::SceneObject& notice = hud.world.object("Hud/ErrorText");
    notice.setActive(true);
    hud.world.seconds(2);
    notice.setActive(false);
    notice.setActive(true);
    // This is 6.9 seconds after the first showing but 4.9 after the second. A routine left over
    // from the first would have hidden the notice at 5. The next 0.2 seconds bring the new count
    // to 5.1, past its end.
    hud.world.seconds(4.9);
    EXPECT_TRUE(notice.activeSelf()) << "the earlier routine ended with the switch-off";
    hud.world.seconds(0.2);
    EXPECT_FALSE(notice.activeSelf());
}

TEST(StorePanel, OpensAndClosesFromItsButtons) {
    MenuWorld world;
    world.boot();
    world.object("SelectPanel").setActive(true);
    world.ticks(1);
    auto& animator = world.component<tb::UiAnimator>("SelectPanel/StorePanel");
    EXPECT_FALSE(animator.getBool("Open"));
    EXPECT_TRUE(world.tap("SelectPanel/TopBar/StoreButton"));
    // The flag flips within the press itself, with no tick between. The growth follows on later
    // frames and must be complete within half a second, before Close is pressed.
    EXPECT_TRUE(animator.getBool("Open"));
    world.seconds(0.5);
    EXPECT_FLOAT_EQ(animator.progress(), 1.0f);
    EXPECT_TRUE(world.tap("SelectPanel/StorePanel/Card/Close"));
    EXPECT_FALSE(animator.getBool("Open"));
}

// The card grows in over a shade that covers the whole window from the first frame and darkens
// with the card, never a dark square growing round it.
TEST(StorePanel, TheShadeCoversTheWindowAndFadesWithTheGrowIn) {
    MenuWorld world;
    world.boot();
    world.setWindow(844, 390);
    world.object("SelectPanel").setActive(true);
    world.ticks(1);
    auto& animator = world.component<tb::UiAnimator>("SelectPanel/StorePanel");
    const auto& shade = world.component<tb::UiImage>("SelectPanel/StorePanel/Dim");
    ASSERT_TRUE(world.tap("SelectPanel/TopBar/StoreButton"));
    std::vector<float> fade;
    // The frame limit ends the loop if the animation stalls; the progress check after it then
    // fails, so the test does not hang.
    for (int frame = 0; animator.progress() < 1.0f && frame < 30; ++frame) {
        world.ticks(1);
        SCOPED_TRACE(::testing::Message() << "at " << animator.progress() << " of the grow-in");
        const tb::PixelRect r = world.screenRect("SelectPanel/StorePanel/Dim");
        // The shade may reach past the window's edges but must not stop short of them, hence
        // inequalities rather than an exact rectangle.
        EXPECT_LE(r.x, 0.0f);
        EXPECT_LE(r.y, 0.0f);
        EXPECT_GE(r.right(), 844.0f);
        EXPECT_GE(r.bottom(), 390.0f);
        fade.push_back(shade.color.a);
    }
    ASSERT_EQ(animator.progress(), 1.0f);
    // At least three samples are needed for the comparison of first, last and order to mean
    // anything.
    ASSERT_GT(fade.size(), 2u);
    EXPECT_GT(fade.front(), 0.0f);
    EXPECT_LT(fade.front(), fade.back() / 4) << "the shade starts faint";
    EXPECT_TRUE(std::is_sorted(fade.begin(), fade.end())) << "and darkens as the card grows";
}

}  // namespace
}  // namespace game::testing
