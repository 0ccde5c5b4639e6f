// The game's own scene in play: a tower that takes a hit shows a hit marker and the damage where
// it stands on screen, and a health bar that stays over it until it falls; a tower never hit
// shows nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/saved_progress.hpp"
#include "game/flow/userdata.hpp"
#include "game/ui/TowerHitMarkers.hpp"
#include "tests/game/support/game_world.hpp"
#include "tests/game/support/play_moments.hpp"

namespace game::testing {
namespace {

class HitMarkers : public ::testing::Test {
protected:
    HitMarkers() {
        world.store().setInt(progress_keys::MapLevel, 0);
        world.loadGameScene();
        world.frames(3);
        world.component<StartControllerScript>("StartController").SetupGame();
        world.run(4.2);
        towers = towersInPlay(world.scene());
        if (towers.size() < 2) ADD_FAILURE() << "the first map has towers";
        faceTower(world.scene(), *towers[0], 30.0f);
        world.run(1.0);
    }

    // The views the HUD holds for hit towers, shown or not.
    std::vector<tb::SceneObject*> views() const {
        std::vector<tb::SceneObject*> found;
        tb::SceneObject& hud = world.object("Hud");
        for (std::size_t i = 0; i < hud.childCount(); ++i) {
            if (hud.child(i).name() == "TowerHitMarker" && !hud.child(i).removalPending())
                found.push_back(&hud.child(i));
        }
        return found;
    }
    static bool shown(tb::SceneObject& view, std::string_view part) {
        return view.findDescendant(part)->activeInHierarchy();
    }

    GameWorld world;
    std::vector<TowerScript*> towers;
};

TEST_F(HitMarkers, AHitShowsTheMarkerTheDamageAndABarThatStays) {
    EXPECT_TRUE(views().empty()) << "no tower has been hit";
    TowerScript& tower = *towers[0];
    tower.TakeDamage(35);
    world.frames(1, kFrame);
    ASSERT_EQ(views().size(), 1u);
    tb::SceneObject& view = *views()[0];
    ASSERT_TRUE(view.activeInHierarchy());
    EXPECT_TRUE(shown(view, "Marker"));
    EXPECT_TRUE(shown(view, "Damage"));
    EXPECT_EQ(view.findDescendant("Damage")->getComponent<tb::UiText>()->text, "-35");
    ASSERT_TRUE(shown(view, "Bar"));
    EXPECT_FLOAT_EQ(view.findDescendant("Bar/Fill")->getComponent<tb::UiImage>()->fillAmount(),
                    static_cast<float>(tower.totalHealth - 35) / tower.totalHealth);

    // At the tower on screen: inside the window, where the tower's head projects.
    const auto at = world.component<TowerHitMarkers>("Hud").toCanvas(tower.transform().position() +
                                                                     tb::Vec3(0, 5, 0));
    ASSERT_TRUE(at.has_value());
    // The camera follows the tank after the markers have been placed: a step of it apart.
    EXPECT_LT(glm::distance(view.getComponent<tb::UiRect>()->anchoredPosition, *at), 8.0f);
    const auto rect = view.getComponent<tb::UiRect>()->resolve(
        world.scene().system<tb::UiSystem>()->windowSize());
    ASSERT_TRUE(rect.has_value());
    const tb::Vec2 size = rect->screen.size();
    EXPECT_GT(at->x, 0.0f);
    EXPECT_LT(at->x, size.x);
    EXPECT_GT(at->y, 0.0f);
    EXPECT_LT(at->y, size.y);

    world.run(2.0);
    EXPECT_FALSE(shown(view, "Marker"));
    EXPECT_FALSE(shown(view, "Damage"));
    EXPECT_TRUE(shown(view, "Bar")) << "the bar stays over a tower that has been hit";
}

TEST_F(HitMarkers, HitsInOneFrameAddUpAndEachTowerHasItsOwn) {
    towers[0]->TakeDamage(20);
    towers[0]->TakeDamage(15);
    towers[1]->TakeDamage(10);
    world.frames(1, kFrame);
    ASSERT_EQ(views().size(), 2u);
    std::vector<std::string> numbers;
    for (tb::SceneObject* v : views())
        numbers.push_back(v->findDescendant("Damage")->getComponent<tb::UiText>()->text);
    EXPECT_EQ(numbers, (std::vector<std::string>{"-35", "-10"}));
}

TEST_F(HitMarkers, TheBarGoesWhenTheTowerFalls) {
    TowerScript& tower = *towers[0];
    tower.TakeDamage(tower.totalHealth - 1);
    world.frames(1, kFrame);
    ASSERT_EQ(views().size(), 1u);
    tower.TakeDamage(50);
    world.frames(1, kFrame);
    tb::SceneObject& view = *views()[0];
    EXPECT_FALSE(shown(view, "Bar"));
    EXPECT_EQ(view.findDescendant("Damage")->getComponent<tb::UiText>()->text, "-50")
        << "the killing blow still shows its damage";
    world.run(2.0);
    EXPECT_FALSE(view.activeSelf());
}

TEST_F(HitMarkers, TheBountyFliesFromTheFallenTowerToTheMoneyPanel) {
    TowerScript& tower = *towers[0];
    const int moneyBefore = world.component<userdata>("Profile").money;
    tower.TakeDamage(tower.totalHealth);
    world.frames(1, kFrame);
    const int paid = world.component<userdata>("Profile").money - moneyBefore;
    ASSERT_GT(paid, 0);
    ASSERT_EQ(views().size(), 1u);
    tb::SceneObject& view = *views()[0];
    ASSERT_TRUE(shown(view, "Bounty"));
    EXPECT_EQ(view.findDescendant("Bounty/Amount")->getComponent<tb::UiText>()->text,
              "+" + std::to_string(paid));
    const tb::PixelSize window = world.scene().system<tb::UiSystem>()->windowSize();
    const auto where = [&] {
        return view.findDescendant("Bounty")
            ->getComponent<tb::UiRect>()
            ->resolve(window)
            ->placement.canvasBox();
    };
    const tb::UiBox panel =
        world.component<tb::UiRect>("Hud/Money").resolve(window)->placement.canvasBox();
    const auto distance = [&] {
        const tb::UiBox b = where();
        return glm::distance((b.min + b.max) * 0.5f, (panel.min + panel.max) * 0.5f);
    };
    const float start = distance();
    world.run(0.6);
    EXPECT_LT(distance(), start * 0.7f) << "on its way to the money panel";
    world.run(1.0);
    EXPECT_FALSE(shown(view, "Bounty"));
}

// The notice at the top ("Destroy every tower...") meets neither a damage number nor a health
// bar, whether the tower stands near or far, on a small phone or a wide one; nor does the number
// sit on the marker when it has to go under it, nor on the bar when that had to move.
TEST_F(HitMarkers, TheDamageNumberAndTheBarKeepApartFromTheNotice) {
    const auto apart = [](const tb::UiBox& a, const tb::UiBox& b) {
        return a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
    };
    tb::UiSystem& ui = *world.scene().system<tb::UiSystem>();
    tb::SceneObject& notice = world.object("Hud/ErrorText");
    const tb::PixelSize windows[] = {{844, 390}, {1280, 720}, {2400, 1080}};
    int hits = 0;
    int barsMoved = 0;
    for (const tb::PixelSize window : windows) {
        ui.setWindowSize(window);
        for (const float distance : {25.0f, 40.0f, 60.0f, 90.0f}) {
            SCOPED_TRACE(::testing::Message() << window.width << "x" << window.height << ", "
                                              << distance << " units from the tower");
            faceTower(world.scene(), *towers[0], distance);
            world.run(0.5);
            notice.setActive(false);
            notice.setActive(true);
            towers[0]->TakeDamage(1);
            ++hits;
            world.frames(1, kFrame);
            ASSERT_FALSE(views().empty());
            tb::SceneObject& view = *views()[0];
            const auto box = [&](tb::SceneObject& o) {
                return o.getComponent<tb::UiRect>()->resolve(window)->placement.canvasBox();
            };
            for (int frame = 0; shown(view, "Damage"); ++frame) {
                SCOPED_TRACE(::testing::Message() << "frame " << frame << " of the number");
                const tb::UiBox number = box(*view.findDescendant("Damage"));
                EXPECT_TRUE(apart(number, box(notice)));
                tb::SceneObject& barObject = *view.findDescendant("Bar");
                const tb::UiBox bar = box(barObject);
                EXPECT_TRUE(apart(bar, box(notice))) << "the bar sits under the notice";
                // Where the bar had to move from over the head, the number still keeps off it.
                if (barObject.getComponent<tb::UiRect>()->anchoredPosition.y != 0.0f) {
                    ++barsMoved;
                    EXPECT_TRUE(apart(number, bar)) << "the number sits on the moved bar";
                }
                if (shown(view, "Marker")) {
                    EXPECT_TRUE(apart(number, box(*view.findDescendant("Marker"))));
                }
                world.frames(1, kFrame);
            }
        }
    }
    EXPECT_LT(hits, towers[0]->totalHealth) << "the tower stood through every hit";
    EXPECT_GT(barsMoved, 0) << "a far tower's bar had to keep off the notice";
}

// A killing blow shows its damage and the bounty at once: the bounty leaves from under the
// marker while the number rises, never on top of it, with the notice up or not.
TEST_F(HitMarkers, TheBountyLeavesClearOfTheKillingBlowsNumber) {
    const tb::PixelSize window = world.scene().system<tb::UiSystem>()->windowSize();
    const auto box = [&](tb::SceneObject& o) {
        return o.getComponent<tb::UiRect>()->resolve(window)->placement.canvasBox();
    };
    for (const bool notice : {false, true}) {
        SCOPED_TRACE(notice ? "with the notice up" : "without the notice");
        TowerScript& tower = *towers[notice ? 1 : 0];
        faceTower(world.scene(), tower, 40.0f);
        world.run(0.5);
        world.object("Hud/ErrorText").setActive(notice);
        tower.TakeDamage(tower.totalHealth);
        world.frames(1, kFrame);
        tb::SceneObject* view = nullptr;
        for (tb::SceneObject* v : views())
            if (v->activeInHierarchy()) view = v;
        ASSERT_TRUE(view);
        int together = 0;
        for (; shown(*view, "Bounty") && shown(*view, "Damage"); ++together) {
            SCOPED_TRACE(::testing::Message() << "frame " << together);
            const tb::UiBox number = box(*view->findDescendant("Damage"));
            const tb::UiBox bounty = box(*view->findDescendant("Bounty"));
            EXPECT_TRUE(number.max.y <= bounty.min.y || bounty.max.y <= number.min.y ||
                        number.max.x <= bounty.min.x || bounty.max.x <= number.min.x);
            world.frames(1, kFrame);
        }
        EXPECT_GT(together, 10) << "both show through the bounty's flight";
    }
}

TEST_F(HitMarkers, LeavingTheLevelTakesTheMarkersAway) {
    towers[0]->TakeDamage(20);
    world.frames(1, kFrame);
    ASSERT_EQ(views().size(), 1u);
    world.component<StartControllerScript>("StartController").BackMenuVoid();
    world.run(4.2);
    EXPECT_TRUE(views().empty());
}

}  // namespace
}  // namespace game::testing
