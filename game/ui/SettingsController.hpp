#pragma once
// The settings screen and the one place the game reads the player's settings from. At start it
// reads them from the preference store (game_settings.hpp); every change is applied at once
// (music and effects volume on the audio mix, the play controls' layout, the graphics level,
// the frame-rate counter) and set in the store, so it reaches the disk with every save of the
// progress, and closing the screen saves it at once. The volumes scale the mix beneath the
// music and sound toggles, which keep their own on and off (effects start muted).
//
// The screen opens from the start menu, the garage and the pause menu; a press on a row steps
// its value (volumes by 10%, choices round in turn), so a finger, the keyboard and the gamepad
// all use it through the same buttons.
#include "engine/core/reflection.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/shared/game_settings.hpp"

namespace game {

class PlayControlsLayout;

class SettingsController : public tb::ComponentOf<SettingsController> {
public:
    tb::Ref<tb::SceneObject> Panel;
    tb::Ref<tb::UiText> MusicVolumeText;
    tb::Ref<tb::UiText> EffectsVolumeText;
    tb::Ref<tb::UiText> DriveControlText;
    tb::Ref<tb::UiText> LeftHandedText;
    tb::Ref<tb::UiText> ControlSizeText;
    tb::Ref<tb::UiText> VibrationText;
    tb::Ref<tb::UiText> GraphicsText;
    tb::Ref<tb::UiText> FrameRateText;
    tb::Ref<tb::SceneObject> FrameRate;  // the counter, shown when the player asks for it
    tb::Ref<PlayControlsLayout> controls;

    static void describe(tb::ClassBuilder<SettingsController>& b);
    std::vector<std::string> check() const;

    void Awake() override;

    const GameSettings& settings() const { return settings_; }
    // Applies and stores `settings` as the player's.
    void change(const GameSettings& settings);

    void OpenVoid();
    void CloseVoid();
    void MusicVolume(int step);    // percent up (+) or down (-), kept in 0..100
    void EffectsVolume(int step);  // likewise
    void DriveControlVoid();       // joystick, buttons, both, in turn
    void LeftHandedVoid();
    void ControlSizeVoid();  // small, medium, large, in turn
    void VibrationVoid();
    void GraphicsVoid();  // low, medium, high, in turn
    void FrameRateVoid();

private:
    template <class Edit>
    void edit(Edit&& changeOne);
    void apply();
    void showValues();

    GameSettings settings_ = defaultSettings();
};

}  // namespace game
