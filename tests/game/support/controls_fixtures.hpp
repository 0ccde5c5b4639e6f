#pragma once
// Scenes for the keyboard and gamepad controls: a file of tests/game/fixtures/controls, loaded
// with the game's own templates (assets/templates), and input fed to it frame by frame as the
// app feeds it: the frame's events into the scene's input, the pointers to the UI, then the
// step. Frames run one physics tick each (0.02 s).
//
// ActionProbe stands in for the game's components in scenes that test the bindings alone: it
// has the names of the actions the game's controls call and notes every call.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/json_value.hpp"
#include "engine/core/reflection.hpp"
#include "engine/input/input_event.hpp"
#include "engine/input/input_log.hpp"
#include "engine/input/input_state.hpp"
#include "engine/ui/ui_button.hpp"
#include "tests/game/support/game_world.hpp"

namespace game {
class MenuFocus;
class SelectPanelScript;
class StartControllerScript;
class userdata;
}  // namespace game

namespace game::testing {

inline constexpr double kControlsTick = 0.02;

class ActionProbe : public tb::ComponentOf<ActionProbe> {
public:
    static void describe(tb::ClassBuilder<ActionProbe>& b);

    // "LeftTurret:true", "FireBullet", ... in call order, each with the probe's object name
    // in front when it is not "Probe" ("Jet.FireBullet").
    std::vector<std::string> calls;

    void LeftTurret(bool on) { note("LeftTurret", on); }
    void RightTurret(bool on) { note("RightTurret", on); }
    void UpCannon(bool on) { note("UpCannon", on); }
    void DownCannon(bool on) { note("DownCannon", on); }
    void FireBullet() { note("FireBullet"); }
    void ReloadButtonVoid() { note("ReloadButtonVoid"); }
    void ZoomInVoid() { note("ZoomInVoid"); }
    void ZoomOutVoid() { note("ZoomOutVoid"); }
    void BackMenuVoid() { note("BackMenuVoid"); }
    void setVolumeMusic() { note("setVolumeMusic"); }
    void setVolumeSound() { note("setVolumeSound"); }
    void storePanelOpen(bool open) { note("storePanelOpen", open); }

private:
    void note(const std::string& what);
    void note(const std::string& what, bool on) { note(what + (on ? ":true" : ":false")); }
};

class ControlsWorld : public GameWorld {
public:
    ControlsWorld();
    ~ControlsWorld();

    // Loads a file of the fixtures folder; any problem fails the test. Runs no frame.
    void load(const std::string& file);
    // The problems of loading the file as `edit` changes it, one per line; empty when none.
    std::string problemsLoading(const std::string& file,
                                const std::function<void(tb::Json&)>& edit);

    // One frame with these events, in order.
    void frame(std::initializer_list<tb::InputEvent> events = {});
    void frame(const std::vector<tb::InputEvent>& events);
    void idle(int frames);
    void idleSeconds(double seconds);
    // Pushed in one frame, let go in the next.
    void tap(tb::Key key);
    void tap(tb::GamepadButton button);
    // A finger's press and release at the middle of a UI object, in one frame.
    void touch(std::string_view path);

    const tb::InputState& input();

    // Every call the scene's probes noted since the last take, in scene order of the probes.
    std::vector<std::string> takeCalls();

private:
    tb::FrameNumber frame_ = 0;
};

// tests/game/fixtures/controls/garage.json: the game's garage, store and sound-settings
// templates with their bindings and the menu focus, on a small flow of three empty maps,
// booted with `money` and the first tank's health in the store.
class GarageControls {
public:
    explicit GarageControls(int money = 2000, int firstTankHealth = 100);

    SelectPanelScript& garage();
    userdata& profile();
    StartControllerScript& flow();
    MenuFocus& menuFocus();
    tb::UiButton& button(std::string_view pathInGarage);
    bool storeOpen();
    // Steps the focus with the keyboard's Down, or with the d-pad towards the button, as a
    // player would, until it is on `target`; false when it never gets there.
    bool focusWithKeys(tb::UiButton& target);
    bool focusWithPad(tb::UiButton& target);

    ControlsWorld world;
};

// A stick's raw value pushed all the way one way.
inline constexpr int kFull = 32767;
// Raw stick values for a deflection of 0..1 past the default dead zone, pushed one way.
std::int16_t stickRaw(float deflection);

}  // namespace game::testing
