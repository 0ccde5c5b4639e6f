#pragma once
// The menu scene for garage, HUD, sound and ads scenarios: tests/game/fixtures/ui/menu_scene.json
// holds the profile, three tanks, a flow controller with three levels, three map copies whose
// counting is off (tests set their counters), and the game's own garage, HUD, sound-settings and
// ads templates from assets/templates, wired as the game wires them. The world also has the
// local ads service with the game's placements and short answer times. Frames run one physics
// tick each (0.02 s).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ads/local_ads_sdk.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"
#include "tests/game/support/game_world.hpp"

namespace game::testing {

inline constexpr double kMenuTick = 0.02;

// Loads a scene file of tests/game/fixtures/ui, with the game's templates, into `scene`; the
// problems found, one per line, or empty.
std::string loadMenuScene(tb::Scene& scene, tb::AssetCache& assets, const std::string& file);
// Loads the game's own scene, assets/scenes/main.json, into `scene`; the problems, as above.
std::string loadGameScene(tb::Scene& scene, tb::AssetCache& assets);
// The game's ads deployment settings (assets/ads.jsonc).
tb::AdsSettings gameAdsSettings();

class MenuWorld : public GameWorld {
public:
    // Answer times of the test service, in real seconds.
    static constexpr double kInitAnswer = 0.1;
    static constexpr double kLoadAnswer = 0.2;

    MenuWorld();
    ~MenuWorld();

    // Writes `saved` into the store (an earlier launch), loads the scene and runs its first
    // frame. Any load problem fails the test.
    void boot(std::initializer_list<std::pair<std::string_view, int>> saved = {},
              const std::string& file = "menu_scene.json");
    // The same with the game's own scene, assets/scenes/main.json: the start menu over the
    // garage, as a player meets them.
    void bootGame(std::initializer_list<std::pair<std::string_view, int>> saved = {});

    void ticks(int n) { frames(n, kMenuTick); }
    void seconds(double s) { run(s, kMenuTick); }

    std::string text(std::string_view path) const { return component<tb::UiText>(path).text; }

    // Where a UI object lies in the window, in pixels.
    tb::PixelRect screenRect(std::string_view path) const;
    // A press and release at the middle of a UI object, through the UI's pointer routing, as
    // the mouse (pointer 0) or a finger (1, 2...) makes it. False when nothing took the press.
    bool tap(std::string_view path, int pointer = 0);
    // The window the UI lays out for and tests presses against.
    void setWindow(int width, int height);

    tb::LocalAdsSdk& ads() { return *ads_; }

private:
    void writeSaved(std::initializer_list<std::pair<std::string_view, int>> saved);

    tb::LocalAdsSdk* ads_ = nullptr;
};

// Table rows read better with the money and levels written out.
struct MoneyCase {
    const char* name;
    int money;
};

}  // namespace game::testing
