// The pause menu, its question, the settings screen and the buttons that open them, laid out by
// the UI itself in the game's own scene at a phone's landscape (844x390 CSS pixels), a small
// desktop window and a wide phone: every button of theirs is at least 48 pixels each way at
// 844x390, every card lies wholly on the screen, and no two buttons on a screen overlap. The play
// controls, in every layout the settings allow, overlap nowhere their authored layout does not:
// that one has the corners of the turret arrows' plates meeting and the vehicle switch touching a
// zoom button, which the play screen's own layout work is to mend.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/controls/button_reach.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/ui/PauseMenu.hpp"
#include "game/ui/SettingsController.hpp"
#include "tests/game/support/controls_fixtures.hpp"

namespace game::testing {
namespace {

constexpr tb::PixelSize kPhone{844, 390};
constexpr float kFinger = 48.0f;
const std::vector<tb::PixelSize> kPauseWindows = {kPhone, {1280, 720}, {2400, 1080}};

struct PlacedButton {
    std::string name;
    tb::PixelRect box;
};

// More than rounding's half pixel of each inside the other; plates that touch do not overlap.
bool overlapBeyondRounding(const tb::PixelRect& a, const tb::PixelRect& b) {
    constexpr float kSlack = 0.5f;
    return a.x + kSlack < b.right() && b.x + kSlack < a.right() && a.y + kSlack < b.bottom() &&
           b.y + kSlack < a.bottom();
}

template <class F>
void visit(const tb::SceneObject& o, const F& f) {
    f(o);
    for (std::size_t i = 0; i < o.childCount(); ++i)
        visit(o.child(i), f);
}

class PauseSettingsLayout : public ::testing::Test {
protected:
    PauseSettingsLayout() {
        tb::log::setQuiet(true);
        world.loadGameScene();
        world.idle(3);
    }
    ~PauseSettingsLayout() override { tb::log::setQuiet(false); }

    void window(tb::PixelSize size) { world.scene().system<tb::UiSystem>()->setWindowSize(size); }
    // The buttons shown under these objects (and the joystick, where shown), laid out.
    std::vector<PlacedButton> shownUnder(const std::vector<std::string>& roots,
                                         tb::PixelSize size) {
        window(size);
        std::vector<PlacedButton> out;
        for (const std::string& root : roots) {
            visit(world.object(root), [&](const tb::SceneObject& o) {
                const bool control = o.getComponent<tb::UiButton>() || o.name() == "Joystick";
                if (!control || !o.activeInHierarchy()) return;
                if (auto box = screenRect(o, size))
                    out.push_back({o.parent()->name() + "/" + o.name(), *box});
            });
        }
        return out;
    }
    void expectApart(const std::vector<PlacedButton>& buttons, const std::string& screen) {
        for (std::size_t i = 0; i < buttons.size(); ++i)
            for (std::size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(overlapBeyondRounding(buttons[i].box, buttons[j].box))
                    << screen << ": " << buttons[i].name << " and " << buttons[j].name;
    }
    void expectFingerSized(const std::vector<PlacedButton>& buttons, const std::string& screen) {
        for (const PlacedButton& b : buttons)
            EXPECT_TRUE(b.box.width >= kFinger && b.box.height >= kFinger)
                << screen << ": " << b.name << " is " << b.box.width << "x" << b.box.height;
    }

    // The card of a panel lies wholly on the screen.
    void expectOnScreen(const std::string& card, const std::string& screen) {
        for (tb::PixelSize size : kPauseWindows) {
            const tb::PixelRect box = *screenRect(world.object(card), size);
            EXPECT_TRUE(box.x >= -0.5f && box.y >= -0.5f && box.right() <= size.width + 0.5f &&
                        box.bottom() <= size.height + 0.5f)
                << screen << " at " << size.width << "x" << size.height << ": " << box.x << ","
                << box.y << " " << box.width << "x" << box.height;
        }
    }

    SettingsController& settings() {
        return world.component<SettingsController>("Canvas/Settings");
    }
    PauseMenu& pause() { return world.component<PauseMenu>("UtilityPanel/PauseMenu"); }

    ControlsWorld world;
};

TEST_F(PauseSettingsLayout, EveryNewButtonIsFingerSizedAndNothingOverlaps) {
    const std::vector<std::string> menus = {"Canvas/StartMenu", "Canvas/SoundSettings"};
    expectFingerSized(shownUnder({"StartMenu/SettingsButton"}, kPhone), "start menu");
    for (tb::PixelSize size : kPauseWindows)
        expectApart(shownUnder(menus, size), "start menu " + std::to_string(size.width));

    settings().OpenVoid();
    expectOnScreen("Settings/Panel/Card", "settings");
    expectFingerSized(shownUnder({"Settings/Panel"}, kPhone), "settings");
    for (tb::PixelSize size : kPauseWindows)
        expectApart(shownUnder({"Settings/Panel"}, size), "settings " + std::to_string(size.width));
    settings().CloseVoid();

    world.component<StartControllerScript>("StartController").SetupGame();
    world.idleSeconds(4.2);
    ASSERT_TRUE(world.shown("GamePanel"));
    expectFingerSized(shownUnder({"UtilityPanel/PauseButton"}, kPhone), "play");
    pause().PauseVoid();
    expectOnScreen("PauseMenu/Pause/Card", "pause menu");
    expectFingerSized(shownUnder({"PauseMenu/Pause"}, kPhone), "pause menu");
    for (tb::PixelSize size : kPauseWindows)
        expectApart(shownUnder({"PauseMenu/Pause"}, size), "pause " + std::to_string(size.width));
    pause().GarageVoid();
    expectOnScreen("PauseMenu/LeaveConfirm/Card", "leave question");
    expectFingerSized(shownUnder({"PauseMenu/LeaveConfirm"}, kPhone), "leave question");
    for (tb::PixelSize size : kPauseWindows)
        expectApart(shownUnder({"PauseMenu/LeaveConfirm"}, size),
                    "leave question " + std::to_string(size.width));
    pause().ResumeVoid();

    world.component<StartControllerScript>("StartController").BackMenuVoid();
    world.idleSeconds(4.2);
    ASSERT_TRUE(world.shown("Canvas/Garage"));
    expectFingerSized(shownUnder({"Garage/SettingsButton"}, kPhone), "garage");
    for (tb::PixelSize size : kPauseWindows)
        expectApart(shownUnder({"Canvas/Garage", "Canvas/SoundSettings"}, size),
                    "garage " + std::to_string(size.width));
}

// Pairs of overlapping controls by name; the two zoom buttons count as one.
std::set<std::pair<std::string, std::string>> overlapping(
    const std::vector<PlacedButton>& buttons) {
    const auto named = [](const std::string& name) {
        return name.find("/Zoom") != std::string::npos ? std::string("zoom") : name;
    };
    std::set<std::pair<std::string, std::string>> out;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            if (overlapBeyondRounding(buttons[i].box, buttons[j].box))
                out.insert(std::minmax(named(buttons[i].name), named(buttons[j].name)));
    return out;
}

TEST_F(PauseSettingsLayout, ThePlayControlsOverlapNowhereNewInAnyLayoutTheSettingsAllow) {
    world.component<StartControllerScript>("StartController").SetupGame();
    world.idleSeconds(4.2);
    ASSERT_TRUE(world.shown("GamePanel"));
    const std::vector<std::string> play = {"Canvas/GamePanel", "Canvas/SoundSettings"};
    for (tb::PixelSize window : kPauseWindows) {
        GameSettings authored = defaultSettings();
        authored.driveControl = DriveControl::Both;
        settings().change(authored);
        const auto allowed = overlapping(shownUnder(play, window));
        for (DriveControl drive :
             {DriveControl::Joystick, DriveControl::Buttons, DriveControl::Both})
            for (bool leftHanded : {false, true})
                for (ControlSize size :
                     {ControlSize::Small, ControlSize::Medium, ControlSize::Large}) {
                    GameSettings s = authored;
                    s.driveControl = drive;
                    s.leftHanded = leftHanded;
                    s.controlSize = size;
                    settings().change(s);
                    for (const auto& pair : overlapping(shownUnder(play, window)))
                        EXPECT_TRUE(allowed.count(pair))
                            << nameOf(drive) << (leftHanded ? " left-handed " : " ") << nameOf(size)
                            << " at " << window.width << "x" << window.height << ": " << pair.first
                            << " and " << pair.second;
                }
    }
}

}  // namespace
}  // namespace game::testing
