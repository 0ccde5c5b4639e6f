// The game's own screens with keyboard hints on, at the landscape windows a player may have:
// in the garage and in play (tank and jet) no two controls, hints or HUD chips overlap, every
// one lies inside the window, and in play nothing of the controls covers the middle of the
// screen, where the tank and its health bar are. The menu focus's hint, wherever the focus is
// on the start menu, in the garage, in the pause menu and its leave question, keeps off every
// other control, hint and panel, and lies wholly on the card its button sits on or wholly off it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_tree.hpp"
#include "game/controls/MenuFocus.hpp"
#include "game/controls/button_reach.hpp"
#include "game/ui/PauseMenu.hpp"
#include "game/vehicles/SimpleJoystick.hpp"
#include "tests/game/support/controls_fixtures.hpp"
#include "tests/game/support/screen_layout.hpp"

namespace game::testing {
namespace {

const tb::PixelSize kWideWindows[] = {{844, 390}, {1280, 720}, {1920, 1080}, {2400, 1080}};

struct PlacedControl {
    std::string name;
    const tb::SceneObject* object;
    tb::PixelRect rect;
};

bool holds(const tb::PixelRect& outer, const tb::PixelRect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.right() >= inner.right() &&
           outer.bottom() >= inner.bottom();
}

bool ancestorOf(const tb::SceneObject* a, const tb::SceneObject* b) {
    for (const tb::SceneObject* o = b->parent(); o; o = o->parent())
        if (o == a) return true;
    return false;
}

std::string pathOf(const tb::SceneObject& o) {
    return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name();
}

class PlayLayout : public ::testing::Test {
protected:
    PlayLayout() {
        tb::log::setQuiet(true);
        world.loadGameScene();
        world.idle(3);
    }
    ~PlayLayout() override { tb::log::setQuiet(false); }

    void setWindow(tb::PixelSize w) {
        world.scene().system<tb::UiSystem>()->setWindowSize({w.width, w.height});
        world.idle(2);
    }

    // The UI objects wholly under an opaque image drawn after them (the garage under the start
    // menu): not seen.
    std::set<const tb::SceneObject*> covered(tb::PixelSize w) {
        std::vector<std::pair<const tb::SceneObject*, tb::PixelRect>> drawn;
        std::set<const tb::SceneObject*> out;
        tb::forEachUiNode(world.scene(), {w.width, w.height}, [&](const tb::UiNode& node) {
            const tb::PixelRect r = node.screen.toPixels(node.placement.canvasBox());
            const auto* image = node.object.getComponent<tb::UiImage>();
            if (image && image->enabled() && image->color.a >= 0.95f) {
                for (const auto& [object, below] : drawn)
                    if (holds(r, below)) out.insert(object);
            }
            drawn.emplace_back(&node.object, r);
        });
        return out;
    }

    // Every shown control (buttons, the joystick), hint and HUD chip, as the UI places it.
    std::vector<PlacedControl> shown(tb::PixelSize w) {
        std::vector<PlacedControl> all;
        const tb::PixelSize size{w.width, w.height};
        const std::set<const tb::SceneObject*> hidden = covered(w);
        for (const tb::SceneObject* o : world.scene().ordered()) {
            if (!o->activeInHierarchy() || hidden.count(o)) continue;
            const bool hudChip = o->parent() && o->parent()->name() == "Hud" &&
                                 o->name() != "ErrorText" && o->name() != "MoneyAnim";
            const bool control = o->getComponent<tb::UiButton>() ||
                                 o->getComponent<SimpleJoystick>() || o->name() == "ControlHint" ||
                                 o->name() == "FocusHint" || hudChip;
            if (!control) continue;
            const auto rect = screenRect(*o, size);
            // A closed store shrunk to nothing, a start menu slid away: not on the screen.
            const bool seen = rect && rect->width > 0.5f && rect->height > 0.5f &&
                              rect->right() > 0 && rect->bottom() > 0 &&
                              rect->x < static_cast<float>(w.width) &&
                              rect->y < static_cast<float>(w.height);
            if (seen) all.push_back({pathOf(*o), o, *rect});
        }
        return all;
    }

    void expectApart(const std::vector<PlacedControl>& all, tb::PixelSize w) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_TRUE(inside(all[i].rect, w)) << all[i].name << " leaves the window";
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                if (ancestorOf(all[i].object, all[j].object) ||
                    ancestorOf(all[j].object, all[i].object))
                    continue;
                EXPECT_FALSE(overlap(all[i].rect, all[j].rect))
                    << all[i].name << " and " << all[j].name;
            }
        }
    }

    // The tank and its health bar stand in the middle of the lower two thirds; the screen's
    // centre is where the player looks.
    void expectMiddleClear(const std::vector<PlacedControl>& all, tb::PixelSize w) {
        const float wide = 0.26f * static_cast<float>(w.width);
        const tb::PixelRect middle{(static_cast<float>(w.width) - wide) / 2,
                                   static_cast<float>(w.height) / 3, wide,
                                   static_cast<float>(w.height) * 2 / 3};
        for (const PlacedControl& p : all) {
            if (p.name.find("/Hud/") != std::string::npos) continue;
            EXPECT_FALSE(overlap(p.rect, middle)) << p.name << " covers the tank's place";
        }
    }

    // The panels shown: images with other UI on them (the garage's upgrades and details, a
    // row, the money plate, a menu's card). `holding` picks the ones the focused button sits
    // on (a toggle on the garage's top bar sits on it from a canvas of its own), or the rest.
    std::vector<PlacedControl> panels(const tb::SceneObject& focused, tb::PixelSize w,
                                      bool holding) {
        std::vector<PlacedControl> out;
        const tb::PixelSize size{w.width, w.height};
        const tb::PixelRect under = screenRect(focused, size).value_or(tb::PixelRect{});
        const std::set<const tb::SceneObject*> hidden = covered(w);
        for (const tb::SceneObject* o : world.scene().ordered()) {
            const auto* image = o->getComponent<tb::UiImage>();
            if (!o->activeInHierarchy() || hidden.count(o) || !image || image->color.a <= 0.01f ||
                o->transform().children().empty() || o->name() == "FocusHint")
                continue;
            const auto rect = screenRect(*o, size);
            if (rect && rect->width > 0.5f && rect->height > 0.5f && holds(*rect, under) == holding)
                out.push_back({pathOf(*o), o, *rect});
        }
        return out;
    }

    // Steps the focus with Down through every button it reaches and checks its hint at each.
    void expectFocusHintClearEverywhere(tb::PixelSize w) {
        const MenuFocus& focus = *world.scene().findComponent<MenuFocus>();
        ASSERT_TRUE(focus.focus()) << "the keyboard was used: the focus shows";
        const tb::UiButton* first = focus.focus();
        int visited = 0;
        do {
            const tb::SceneObject* hint = focus.hint().object();
            ASSERT_TRUE(hint && focus.hint().shown()) << pathOf(focus.focus()->object());
            SCOPED_TRACE("focus on " + pathOf(focus.focus()->object()));
            const auto at = screenRect(*hint, {w.width, w.height});
            ASSERT_TRUE(at);
            EXPECT_TRUE(inside(*at, w)) << "the focus hint leaves the window";
            std::vector<PlacedControl> beside = shown(w);
            for (PlacedControl& panel : panels(focus.focus()->object(), w, false))
                beside.push_back(std::move(panel));
            for (const PlacedControl& other : beside) {
                if (other.object == hint || ancestorOf(other.object, hint)) continue;
                EXPECT_FALSE(overlap(*at, other.rect)) << "the focus hint covers " << other.name;
            }
            for (const PlacedControl& card : panels(focus.focus()->object(), w, true)) {
                EXPECT_TRUE(holds(card.rect, *at) || !overlap(card.rect, *at))
                    << "the focus hint lies across the edge of " << card.name;
            }
            world.tap(tb::Key::Down);
            world.idle(1);
        } while (focus.focus() != first && ++visited < 40);
        EXPECT_GT(visited, 2) << "the focus went round the buttons";
    }

    ControlsWorld world;
};

TEST_F(PlayLayout, NoTwoControlsOrHintsOverlapInTheGarageAndInPlay) {
    world.tap(tb::Key::Q);  // the keyboard was used last: every hint shows
    world.tap(tb::Key::Enter);
    world.idleSeconds(0.6);
    for (tb::PixelSize w : kWideWindows) {
        SCOPED_TRACE(::testing::Message() << "garage at " << w.width << "x" << w.height);
        setWindow(w);
        expectApart(shown(w), w);
    }
    world.tap(tb::Key::Enter);
    world.idleSeconds(4.2);
    ASSERT_TRUE(world.shown("Canvas/GamePanel")) << "the level is in play";
    for (tb::PixelSize w : kWideWindows) {
        SCOPED_TRACE(::testing::Message() << "tank at " << w.width << "x" << w.height);
        setWindow(w);
        const std::vector<PlacedControl> all = shown(w);
        expectApart(all, w);
        expectMiddleClear(all, w);
    }
    world.tap(tb::Key::Tab);
    world.idleSeconds(1.5);
    for (tb::PixelSize w : kWideWindows) {
        SCOPED_TRACE(::testing::Message() << "jet at " << w.width << "x" << w.height);
        setWindow(w);
        const std::vector<PlacedControl> all = shown(w);
        expectApart(all, w);
        expectMiddleClear(all, w);
    }
}

// Under the pause menu's dimming and behind its leave question the play controls' key hints
// name keys that do nothing: only the hints of what can be pressed show, and every play hint
// comes back on resume.
TEST_F(PlayLayout, PlayKeyHintsHideWhileThePauseMenuOrItsQuestionIsOpen) {
    world.tap(tb::Key::Q);
    world.tap(tb::Key::Enter);
    world.idleSeconds(0.6);
    world.tap(tb::Key::Enter);
    world.idleSeconds(4.2);
    ASSERT_TRUE(world.shown("Canvas/GamePanel")) << "the level is in play";
    const tb::PixelSize w = kWideWindows[0];
    setWindow(w);
    const auto hints = [&] {
        std::set<std::string> out;
        for (const PlacedControl& p : shown(w))
            if (p.object->name() == "ControlHint") out.insert(p.name);
        return out;
    };
    const std::set<std::string> inPlay = hints();
    ASSERT_GT(inPlay.size(), 4u) << "the keyboard was used: the play controls name their keys";
    PauseMenu& pause = *world.scene().findComponent<PauseMenu>();
    const tb::UiSystem& ui = *world.scene().system<tb::UiSystem>();
    const struct {
        const char* name;
        void (PauseMenu::*open)();
    } panels[] = {{"the pause menu", &PauseMenu::PauseVoid},
                  {"the leave question", &PauseMenu::GarageVoid}};
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.name);
        (pause.*panel.open)();
        world.idle(2);
        int reachableHints = 0;
        for (const PlacedControl& p : shown(w)) {
            if (p.object->name() != "ControlHint") continue;
            const auto* button = p.object->parent()->getComponent<tb::UiButton>();
            ASSERT_TRUE(button) << p.name;
            EXPECT_TRUE(reachable(*button, ui)) << p.name << " shows over a control out of reach";
            ++reachableHints;
        }
        EXPECT_GT(reachableHints, 0) << "the open panel's own keys are named";
    }
    pause.ResumeVoid();
    world.idle(2);
    EXPECT_EQ(hints(), inPlay) << "every play hint is back on resume";
}

TEST_F(PlayLayout, TheFocusHintKeepsOffEveryControlAndPanelWhereverTheFocusIs) {
    world.tap(tb::Key::Q);
    for (tb::PixelSize w : kWideWindows) {
        SCOPED_TRACE(::testing::Message() << "start menu at " << w.width << "x" << w.height);
        setWindow(w);
        expectFocusHintClearEverywhere(w);
    }
    world.tap(tb::Key::Enter);
    world.idleSeconds(0.6);
    for (tb::PixelSize w : kWideWindows) {
        SCOPED_TRACE(::testing::Message() << "garage at " << w.width << "x" << w.height);
        setWindow(w);
        expectFocusHintClearEverywhere(w);
    }
    world.tap(tb::Key::Enter);
    world.idleSeconds(4.2);
    ASSERT_TRUE(world.shown("Canvas/GamePanel")) << "the level is in play";
    world.tap(tb::Key::Escape);
    world.idleSeconds(0.5);
    for (tb::PixelSize w : kWideWindows) {
        SCOPED_TRACE(::testing::Message() << "pause menu at " << w.width << "x" << w.height);
        setWindow(w);
        expectFocusHintClearEverywhere(w);
    }
    PauseMenu& pause = *world.scene().findComponent<PauseMenu>();
    pause.GarageVoid();
    world.idle(2);
    ASSERT_TRUE(pause.LeaveConfirm->activeInHierarchy()) << "the leave question shows";
    for (tb::PixelSize w : kWideWindows) {
        SCOPED_TRACE(::testing::Message() << "leave question at " << w.width << "x" << w.height);
        setWindow(w);
        expectFocusHintClearEverywhere(w);
    }
}

}  // namespace
}  // namespace game::testing
