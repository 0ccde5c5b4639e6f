// Every button of the menus a thumb can hit on a small landscape phone: at 844x390 CSS pixels
// each is at least 48 pixels across both ways, measured from the UI's own rects as laid out for
// that window. The table names each button so a shrunken one is named; a button of the menus
// missing from the table fails too, so a new one cannot slip past.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/scene.hpp"
#include "engine/ui/ui_button.hpp"
#include "game/ui/StorePanelScript.hpp"
#include "tests/game/support/ui_fixtures.hpp"

namespace game::testing {
namespace {

constexpr float kMinimumTarget = 48.0f;  // CSS pixels

const char* const kMenuButtons[] = {
    "StartMenu/PlayButton",
    "StartMenu/Install/InstallButton",
    "StartMenu/SettingsButton",
    "SoundSettings/MusicButton",
    "SoundSettings/SoundButton",
    "Garage/TopBar/StoreButton",
    "Garage/Maps/Map1",
    "Garage/Maps/Map2",
    "Garage/Maps/Map3",
    "Garage/Upgrades/Attack/Buy",
    "Garage/Upgrades/Defense/Buy",
    "Garage/Upgrades/Speed/Buy",
    "Garage/Upgrades/MoneyBonus/Buy",
    "Garage/Details/RepairButton",
    "Garage/SelectLeft",
    "Garage/SelectRight",
    "Garage/PlayButton",
    "Garage/BuyButton",
    "Garage/SettingsButton",
    "StorePanel/Card/MoneyReward",
    "StorePanel/Card/BombReward",
    "StorePanel/Card/Close",
};

// The path of names from the menu root (a child of the canvas) down to `o`.
std::string menuPath(const tb::SceneObject& o) {
    std::string path = o.name();
    for (const tb::SceneObject* p = o.parent(); p && p->parent(); p = p->parent()) {
        if (p->name() == "StorePanel") return "StorePanel/" + path;
        path = p->name() + "/" + path;
        if (p->parent()->name() == "Canvas") break;
    }
    return path;
}

TEST(TouchTargets, EveryMenuButtonIsThumbSizedOnASmallPhone) {
    MenuWorld world;
    world.bootGame({{"lockMaps", 1}});
    world.setWindow(844, 390);
    world.component<StorePanelScript>("StorePanel").storePanelOpen(true);
    world.seconds(1);  // the store is open and has grown to its size
    for (const char* path : kMenuButtons) {
        const tb::PixelRect r = world.screenRect(path);
        EXPECT_GE(std::min(r.width, r.height), kMinimumTarget)
            << path << " is " << r.width << "x" << r.height << " CSS pixels";
    }
}

TEST(TouchTargets, TheTableHoldsEveryButtonOfTheMenus) {
    MenuWorld world;
    world.bootGame();
    const std::set<std::string> listed(std::begin(kMenuButtons), std::end(kMenuButtons));
    const std::set<std::string> menus = {"StartMenu", "SoundSettings", "Garage", "StorePanel"};
    for (tb::SceneObject* o : world.scene().ordered()) {
        if (!o->getComponent<tb::UiButton>()) continue;
        const std::string path = menuPath(*o);
        const bool inMenus = std::any_of(menus.begin(), menus.end(), [&](const std::string& m) {
            return path.size() > m.size() && path.compare(0, m.size(), m) == 0 &&
                   path[m.size()] == '/';
        });
        if (!inMenus) continue;
        EXPECT_TRUE(listed.count(path)) << path << " is a menu button missing from the table";
    }
}

}  // namespace
}  // namespace game::testing
