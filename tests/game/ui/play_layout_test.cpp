// The game's own screens with keyboard hints on, at the landscape windows a player may have:
// in the garage and in play (tank and jet) no two controls, hints or HUD chips overlap, every
// one lies inside the window, and in play nothing of the controls covers the middle of the
// screen, where the tank and its health bar are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/controls/button_reach.hpp"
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

    // Every shown control (buttons, the joystick), hint and HUD chip, as the UI places it.
    std::vector<PlacedControl> shown(tb::PixelSize w) {
        std::vector<PlacedControl> all;
        const tb::PixelSize size{w.width, w.height};
        for (const tb::SceneObject* o : world.scene().ordered()) {
            if (!o->activeInHierarchy()) continue;
            const bool hudChip = o->parent() && o->parent()->name() == "Hud" &&
                                 o->name() != "ErrorText" && o->name() != "MoneyAnim";
            const bool control = o->getComponent<tb::UiButton>() ||
                                 o->getComponent<SimpleJoystick>() || o->name() == "ControlHint" ||
                                 hudChip;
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

}  // namespace
}  // namespace game::testing
