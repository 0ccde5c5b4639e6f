// The player's settings: their defaults, how a damaged or edited store is read (each value out of
// range gives its default, and the read says so in one log line), and, in the game's own scene,
// the settings screen by finger, keyboard and gamepad, what each setting does at once, and the
// settings found again after a relaunch.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/controls/MenuFocus.hpp"
#include "game/controls/PlayControlsLayout.hpp"
#include "game/controls/button_reach.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/saved_progress.hpp"
#include "game/ui/SettingsController.hpp"
#include "game/ui/SoundController.hpp"
#include "game/vehicles/SimpleJoystick.hpp"
#include "tests/game/support/controls_fixtures.hpp"
#include "tests/game/support/flow_fixtures.hpp"

namespace game::testing {
namespace {

using tb::GamepadButton;
using tb::Key;

TEST(SettingsStore, AFirstRunHasTheDefaultsAndSaysNothing) {
    GameWorld world;
    // Capturing starts once the world exists, so only lines logged by the read are counted.
    tb::LogCapture log;
    const GameSettings read = readSettings(world.store());
    EXPECT_EQ(read, defaultSettings());
    EXPECT_EQ(read.musicVolume, 100);
    EXPECT_EQ(read.effectsVolume, 100);
    EXPECT_EQ(read.driveControl, DriveControl::Joystick);
    EXPECT_FALSE(read.leftHanded);
    EXPECT_EQ(read.controlSize, ControlSize::Medium);
    EXPECT_TRUE(read.vibration);
    EXPECT_EQ(read.graphics, GraphicsLevel::High) << "a desktop draws its best by default";
    EXPECT_FALSE(read.showFrameRate);
    // A missing key is not a damaged one: it gives its default without a log line.
    EXPECT_TRUE(log.lines().empty());
}

TEST(SettingsStore, WrittenValuesReadBackAndStayOffTheProgressKeys) {
    GameWorld world;
    // Each field gets a value other than its default, so one that is not written or not read back
    // would break the comparison. The effects volume of 0 is also the lowest valid one, and must
    // not be taken for a missing value.
    GameSettings chosen;
    chosen.musicVolume = 30;
    chosen.effectsVolume = 0;
    chosen.driveControl = DriveControl::Both;
    chosen.leftHanded = true;
    chosen.controlSize = ControlSize::Small;
    chosen.vibration = false;
    chosen.graphics = GraphicsLevel::Low;
    chosen.showFrameRate = true;
    writeSettings(world.store(), chosen);
    EXPECT_EQ(readSettings(world.store()), chosen);
    for (std::string_view key : {progress_keys::UserMoney, progress_keys::MapLevel,
                                 progress_keys::AttackBonusLevel, progress_keys::lockMaps})
        EXPECT_FALSE(world.store().hasKey(key)) << key;
}

// One stored value that its key does not accept.
struct OutOfRange {
    std::string_view key;
    int value;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in a
// failure, where it would otherwise dump the raw bytes.
void PrintTo(const OutOfRange& c, std::ostream* out) {
    *out << c.key << " = " << c.value;
}

class SettingsStoreOutOfRange : public ::testing::TestWithParam<OutOfRange> {};

// Stores one bad value next to one good one, then expects the defaults with only the good one
// changed. That shows a bad value neither resets its neighbours nor gets clamped to the nearest
// limit: a music volume of 101 or -1 reads as 100.
TEST_P(SettingsStoreOutOfRange, GivesThatDefaultAloneWithOneLogLine) {
    GameWorld world;
    // A good value beside it is kept.
    const bool vibration = GetParam().key == settings_keys::vibration;
    // The neighbour must differ from its own default to prove it was kept: vibration is turned
    // off, or, when vibration is itself the bad key, left-handed is turned on.
    world.store().setInt(vibration ? settings_keys::leftHanded : settings_keys::vibration,
                         vibration ? 1 : 0);
    world.store().setInt(GetParam().key, GetParam().value);
    tb::LogCapture log;
    const GameSettings read = readSettings(world.store());
    GameSettings expected = defaultSettings();
    if (vibration)
        expected.leftHanded = true;
    else
        expected.vibration = false;
    EXPECT_EQ(read, expected);
    // This has to stop the test on failure, as the next check indexes the first line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(
        log.lines()[0].find(std::string(GetParam().key) + " = " + std::to_string(GetParam().value)),
        std::string::npos)
        << log.lines()[0];
}

// Mostly the nearest misses on either side: volumes run from 0 to 100, so -1 and 101 fail, the
// choices with three values stop at 2, and the switches take 0 or 1.
INSTANTIATE_TEST_SUITE_P(Keys, SettingsStoreOutOfRange,
                         ::testing::Values(OutOfRange{settings_keys::musicVolume, -1},
                                           OutOfRange{settings_keys::musicVolume, 101},
                                           OutOfRange{settings_keys::effectsVolume, 250},
                                           OutOfRange{settings_keys::driveControl, 3},
                                           OutOfRange{settings_keys::driveControl, -1},
                                           OutOfRange{settings_keys::leftHanded, 2},
                                           OutOfRange{settings_keys::controlSize, 3},
                                           OutOfRange{settings_keys::vibration, -7},
                                           OutOfRange{settings_keys::graphics, 3},
                                           OutOfRange{settings_keys::showFrameRate, 2}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so the part up to the dot is dropped and a minus sign is
                             // spelled out: settings.musicVolume with -1 becomes
                             // musicVolumeMinus1, with 101 musicVolume101.
                             std::string name(info.param.key.substr(info.param.key.find('.') + 1));
                             return name + (info.param.value < 0 ? "Minus" : "") +
                                    std::to_string(std::abs(info.param.value));
                         });

// The game as a player launches it; settings and store read at launch.
class SettingsInTheGame : public ::testing::Test {
protected:
    // Quiet applies to the whole process, so the destructor turns it off again for the tests that
    // follow.
    SettingsInTheGame() { tb::log::setQuiet(true); }
    ~SettingsInTheGame() override { tb::log::setQuiet(false); }

    // Kept apart from building the world, so a test can first fill the store or hand one over;
    // settings put there after the launch would come too late to be read by it.
    static void launch(ControlsWorld& world) {
        world.loadGameScene();
        world.idle(3);
    }
    static SettingsController& settings(ControlsWorld& world) {
        return world.component<SettingsController>("Canvas/Settings");
    }
    // The row is a path below the card. A volume shows its text in "MusicVolume/Value", while a
    // stepped setting has it on the button's label, as in "DriveControl/Value/Label".
    static std::string value(ControlsWorld& world, std::string_view row) {
        return world.component<tb::UiText>("Settings/Panel/Card/" + std::string(row)).text;
    }
    // Asks the audio backend, not the settings, so it shows what really reached the mixer. The
    // scale is 0 to 1: a setting of 70 arrives as 0.7.
    static float mix(ControlsWorld& world, tb::AudioCategory category) {
        return world.scene().system<tb::AudioSystem>()->backend().categoryVolume(category);
    }
    static tb::UiRect& fire(ControlsWorld& world) {
        return world.component<tb::UiRect>("WeaponPanel/FireButton");
    }
};

TEST_F(SettingsInTheGame, ChosenOnTheScreenActAtOnceAndAreFoundAgainAfterARelaunch) {
    ControlsWorld world;
    launch(world);
    ASSERT_FALSE(world.shown("Settings/Panel"));
    world.touch("StartMenu/SettingsButton");
    ASSERT_TRUE(world.shown("Settings/Panel")) << "the start menu opens the settings";
    EXPECT_EQ(value(world, "MusicVolume/Value"), "100%");
    EXPECT_EQ(value(world, "DriveControl/Value/Label"), "JOYSTICK");

    // Each press takes 10 off, so three bring 100 down to 70.
    for (int i = 0; i < 3; ++i)
        world.touch("Settings/Panel/Card/MusicVolume/Down");
    // Up at 100 must change nothing: if it went on to 110, the five presses down would end at 60
    // instead of 50.
    world.touch("Settings/Panel/Card/EffectsVolume/Up");  // already at the top
    for (int i = 0; i < 5; ++i)
        world.touch("Settings/Panel/Card/EffectsVolume/Down");
    // The first press steps from the joystick to the buttons, the second to both.
    world.touch("Settings/Panel/Card/DriveControl/Value");
    world.touch("Settings/Panel/Card/DriveControl/Value");
    world.touch("Settings/Panel/Card/LeftHanded/Value");
    world.touch("Settings/Panel/Card/ControlSize/Value");  // medium, then large
    world.touch("Settings/Panel/Card/Vibration/Value");
    // One press on High, the default, goes round to Low.
    world.touch("Settings/Panel/Card/Graphics/Value");
    world.touch("Settings/Panel/Card/FrameRate/Value");

    GameSettings chosen = defaultSettings();
    chosen.musicVolume = 70;
    chosen.effectsVolume = 50;
    chosen.driveControl = DriveControl::Both;
    chosen.leftHanded = true;
    chosen.controlSize = ControlSize::Large;
    chosen.vibration = false;
    chosen.graphics = GraphicsLevel::Low;
    chosen.showFrameRate = true;
    EXPECT_EQ(settings(world).settings(), chosen);
    EXPECT_EQ(value(world, "MusicVolume/Value"), "70%");
    EXPECT_EQ(value(world, "EffectsVolume/Value"), "50%");
    EXPECT_EQ(value(world, "DriveControl/Value/Label"), "BOTH");
    EXPECT_EQ(value(world, "LeftHanded/Value/Label"), "ON");
    EXPECT_EQ(value(world, "ControlSize/Value/Label"), "LARGE");
    EXPECT_EQ(value(world, "Vibration/Value/Label"), "OFF");
    EXPECT_EQ(value(world, "Graphics/Value/Label"), "LOW");
    EXPECT_EQ(value(world, "FrameRate/Value/Label"), "ON");

    // What they do, at once.
    EXPECT_FLOAT_EQ(mix(world, tb::AudioCategory::Music), 0.7f);
    EXPECT_FLOAT_EQ(mix(world, tb::AudioCategory::Effect), 0.5f);
    EXPECT_TRUE(world.object("DriveControls/Joystick").activeSelf());
    EXPECT_TRUE(world.object("DriveControls/DriveButtons").activeSelf());
    EXPECT_EQ(fire(world).anchorMin.x, 0.0f) << "the fire button moved to the left edge";
    // Compared with the layout's own field, so tuning the large size does not break the test.
    EXPECT_EQ(fire(world).scale.x,
              world.component<PlayControlsLayout>("Canvas/Settings").largeScale);
    EXPECT_TRUE(world.shown("Settings/FrameRate"));

    world.touch("Settings/Panel/Card/DoneButton");
    EXPECT_FALSE(world.shown("Settings/Panel"));
    // Opens the file as a new store, so the value comes from disk and not from memory. This is
    // checked before the quit below, which saves as well and would hide a missing save on closing.
    // Large is stored as 2.
    EXPECT_EQ(tb::PreferenceStore::open(world.store().file()).getInt(settings_keys::controlSize), 2)
        << "closing the screen saves at once";
    world.scene().broadcastQuit();

    ControlsWorld next;
    // The store changes hands after the first world has quit and before the second launches, since
    // the launch is when the settings are read.
    handStoreTo(world, next);
    launch(next);
    EXPECT_EQ(settings(next).settings(), chosen);
    EXPECT_EQ(value(next, "MusicVolume/Value"), "70%");
    EXPECT_FLOAT_EQ(mix(next, tb::AudioCategory::Effect), 0.5f);
    EXPECT_EQ(fire(next).anchorMin.x, 0.0f);
    EXPECT_TRUE(next.object("DriveControls/DriveButtons").activeSelf());
    EXPECT_TRUE(next.shown("Settings/FrameRate"));
    EXPECT_FALSE(next.component<SoundController>("Canvas/SoundSettings").soundBool)
        << "the effects toggle still starts muted, whatever the effects volume";
}

TEST_F(SettingsInTheGame, EverySaveOfTheProgressCarriesThem) {
    ControlsWorld world;
    launch(world);
    GameSettings chosen = settings(world).settings();
    chosen.vibration = false;
    chosen.musicVolume = 40;
    settings(world).change(chosen);  // the screen never closed: no save of its own
    world.scene().broadcastQuit();   // the progress is saved

    ControlsWorld next;
    handStoreTo(world, next);
    launch(next);
    EXPECT_EQ(settings(next).settings(), chosen);
}

TEST_F(SettingsInTheGame, HidingTheJoystickUnderAFingerLetsItGo) {
    ControlsWorld world;
    launch(world);
    // Goes straight into a level and waits for play to begin, so that the joystick is there to be
    // held.
    world.component<StartControllerScript>("StartController").SetupGame();
    world.idleSeconds(4.2);
    const tb::UiSystem& ui = *world.scene().system<tb::UiSystem>();
    const tb::PixelRect stick =
        *screenRect(world.object("DriveControls/Joystick"), ui.windowSize());
    // Screen y grows downwards, so dragging up by half the joystick's height means subtracting,
    // and gives a positive forward input.
    const tb::Vec2 centre{stick.x + stick.width / 2, stick.y + stick.height / 2};
    world.frame({tb::PointerEvent{1, tb::PointerPhase::Press, centre}});
    world.frame(
        {tb::PointerEvent{1, tb::PointerPhase::Drag, centre - tb::Vec2(0, stick.height / 2)}});
    SimpleJoystick& joystick = world.component<SimpleJoystick>("DriveControls/Joystick");
    ASSERT_GT(joystick.inputDir.y, 0.5f) << "the finger pushes the joystick forward";

    // Pointer 1 is still pressed when the joystick is hidden. It cannot count on a release to
    // reset it, so hiding it has to clear the direction and free the camera.
    GameSettings buttons = settings(world).settings();
    buttons.driveControl = DriveControl::Buttons;
    settings(world).change(buttons);
    EXPECT_EQ(joystick.inputDir, tb::Vec2(0.0f)) << "the tank does not drive on by itself";
    EXPECT_FALSE(joystick.lockCamRotate);
    // Ends the press begun above, now that the joystick under it is gone.
    world.frame({tb::PointerEvent{1, tb::PointerPhase::Release, centre}});
}

TEST_F(SettingsInTheGame, ALaunchOnAStoreWithValuesOutOfRangeUsesTheirDefaults) {
    ControlsWorld world;
    world.store().setInt(settings_keys::driveControl, 9);
    world.store().setInt(settings_keys::musicVolume, -20);
    // Zero is the lowest valid size, Small, so it is kept and not reported with the two bad
    // values.
    world.store().setInt(settings_keys::controlSize, 0);
    tb::LogCapture log;
    launch(world);
    GameSettings expected = defaultSettings();
    expected.controlSize = ControlSize::Small;
    EXPECT_EQ(settings(world).settings(), expected);
    // Both bad values share a single line, not one each.
    EXPECT_EQ(log.count("settings: out of range"), 1u);
    EXPECT_TRUE(log.contains("settings.driveControl = 9"));
    EXPECT_TRUE(log.contains("settings.musicVolume = -20"));
    EXPECT_TRUE(world.object("DriveControls/Joystick").activeSelf());
    EXPECT_FALSE(world.object("DriveControls/DriveButtons").activeSelf())
        << "the default drive control, the joystick alone";
    EXPECT_FLOAT_EQ(mix(world, tb::AudioCategory::Music), 1.0f);
}

TEST_F(SettingsInTheGame, TheKeyboardAndTheGamepadReachEverySetting) {
    ControlsWorld world;
    launch(world);
    MenuFocus& focus = world.component<MenuFocus>("MenuFocus");
    // Gives the button's address, because the focus is compared by identity.
    const auto button = [&](std::string_view path) -> tb::UiButton* {
        return &world.component<tb::UiButton>(path);
    };
    world.tap(Key::Up);  // the first push shows the ring
    // The limit makes a button that cannot be reached fail the assertion below instead of looping
    // forever.
    for (int i = 0; i < 8 && focus.focus() != button("StartMenu/SettingsButton"); ++i)
        world.tap(Key::Up);
    ASSERT_EQ(focus.focus(), button("StartMenu/SettingsButton"));
    world.tap(Key::Space);
    world.idle(1);
    ASSERT_TRUE(world.shown("Settings/Panel"));
    EXPECT_EQ(focus.focus(), button("Settings/Panel/Card/MusicVolume/Down"))
        << "the ring lands on the first setting";
    world.tap(Key::Space);
    EXPECT_EQ(settings(world).settings().musicVolume, 90);

    // Every setting's button is on the keyboard's way through the screen.
    std::vector<const tb::UiButton*> visited;
    // Notes the focus before each push, so the button it starts on counts too. Fourteen pushes
    // leave some to spare over the eleven buttons looked for, and their order is not checked.
    for (int i = 0; i < 14; ++i) {
        visited.push_back(focus.focus());
        world.tap(Key::Down);
    }
    for (std::string_view row :
         {"MusicVolume/Down", "MusicVolume/Up", "EffectsVolume/Down", "EffectsVolume/Up",
          "Vibration/Value", "FrameRate/Value", "DriveControl/Value", "LeftHanded/Value",
          "ControlSize/Value", "Graphics/Value", "DoneButton"}) {
        const tb::UiButton* b = button("Settings/Panel/Card/" + std::string(row));
        EXPECT_NE(std::find(visited.begin(), visited.end(), b), visited.end()) << row;
    }

    // The gamepad: the d-pad to the drive control, A steps it, B closes the screen.
    world.tap(GamepadButton::DpadUp);
    // Up to five pushes up, then up to five to the right, stopping as soon as the ring is on the
    // drive control.
    for (int i = 0; i < 10 && focus.focus() != button("Settings/Panel/Card/DriveControl/Value");
         ++i)
        world.tap(i < 5 ? GamepadButton::DpadUp : GamepadButton::DpadRight);
    ASSERT_EQ(focus.focus(), button("Settings/Panel/Card/DriveControl/Value"));
    world.tap(GamepadButton::A);
    // A single step from the default joystick, and the joystick leaves the screen at once.
    EXPECT_EQ(settings(world).settings().driveControl, DriveControl::Buttons);
    EXPECT_FALSE(world.object("DriveControls/Joystick").activeSelf());
    world.tap(GamepadButton::B);
    EXPECT_FALSE(world.shown("Settings/Panel")) << "B closes the settings";
    // With the settings already closed, Escape must not bring them back.
    world.tap(Key::Escape);
    EXPECT_FALSE(world.shown("Settings/Panel"));
}

}  // namespace
}  // namespace game::testing
