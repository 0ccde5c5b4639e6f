/*
 * Keeps the player's settings in one value and pushes that value out to whatever uses it. Awake
 * fills it from the preference store; later each row's handler goes through edit(), which alters
 * one member of a copy and passes it to change(). That replaces the value, writes it to the store
 * and calls apply(), which sends the whole set out again and redraws the labels. An absent system
 * or unset reference is skipped, and the rest still takes effect.
 */
#include "game/ui/SettingsController.hpp"

#include <algorithm>

#include "engine/audio/audio_system.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input_system.hpp"
#include "engine/platform/preferences.hpp"
#include "game/controls/PlayControlsLayout.hpp"
#include "game/ui/graphics_level.hpp"

namespace game {

namespace {

// Steps to the next enumerator and wraps to the first after last. It relies on values that run
// from 0 to last without gaps: with last at 2, 1 gives 2 and 2 gives 0.
template <class Enum>
Enum nextOf(Enum value, Enum last) {
    const int next = static_cast<int>(value) + 1;
    return next > static_cast<int>(last) ? static_cast<Enum>(0) : static_cast<Enum>(next);
}

void show(const tb::Ref<tb::UiText>& label, std::string_view text) {
    if (label) label->text = std::string(text);
}

// The clamped value is what gets kept, so overshoot is forgotten: 95 plus 10 gives 100, and a step
// of -10 from there gives 90.
int stepped(int volume, int step) {
    return std::clamp(volume + step, 0, 100);
}

}  // namespace

void SettingsController::describe(tb::ClassBuilder<SettingsController>& b) {
    b.field("Panel", &SettingsController::Panel)
        .field("MusicVolumeText", &SettingsController::MusicVolumeText)
        .field("EffectsVolumeText", &SettingsController::EffectsVolumeText)
        .field("DriveControlText", &SettingsController::DriveControlText)
        .field("LeftHandedText", &SettingsController::LeftHandedText)
        .field("ControlSizeText", &SettingsController::ControlSizeText)
        .field("VibrationText", &SettingsController::VibrationText)
        .field("GraphicsText", &SettingsController::GraphicsText)
        .field("FrameRateText", &SettingsController::FrameRateText)
        .field("FrameRate", &SettingsController::FrameRate)
        .field("controls", &SettingsController::controls)
        .method("OpenVoid", &SettingsController::OpenVoid)
        .method("CloseVoid", &SettingsController::CloseVoid)
        .method("MusicVolume", &SettingsController::MusicVolume)
        .method("EffectsVolume", &SettingsController::EffectsVolume)
        .method("DriveControlVoid", &SettingsController::DriveControlVoid)
        .method("LeftHandedVoid", &SettingsController::LeftHandedVoid)
        .method("ControlSizeVoid", &SettingsController::ControlSizeVoid)
        .method("VibrationVoid", &SettingsController::VibrationVoid)
        .method("GraphicsVoid", &SettingsController::GraphicsVoid)
        .method("FrameRateVoid", &SettingsController::FrameRateVoid)
        .check(&SettingsController::check);
}

// Only Panel is reported when unset, as the screen cannot open without it; the other references
// are tested where they are used.
std::vector<std::string> SettingsController::check() const {
    if (!Panel) return {"SettingsController: Panel names no panel"};
    return {};
}

void SettingsController::Awake() {
    if (auto* preferences = scene().system<tb::Preferences>()) {
        settings_ = readSettings(preferences->store());
        // Written straight back, so the store holds the settings in force even before the player
        // changes one.
        writeSettings(preferences->store(), settings_);
    }
    // Outside the test on purpose: without a store the default settings are still applied.
    apply();
}

// Writes to the store but does not call save() on it; CloseVoid does that.
void SettingsController::change(const GameSettings& settings) {
    settings_ = settings;
    if (auto* preferences = scene().system<tb::Preferences>())
        writeSettings(preferences->store(), settings_);
    apply();
}

void SettingsController::apply() {
    if (auto* audio = scene().system<tb::AudioSystem>()) {
        // Settings hold whole percents while the mix takes a fraction, so 70 becomes 0.7. The
        // division must be done in float, as whole numbers would give 0 for everything below 100.
        audio->backend().setCategoryVolume(tb::AudioCategory::Music,
                                           static_cast<float>(settings_.musicVolume) / 100.0f);
        audio->backend().setCategoryVolume(tb::AudioCategory::Effect,
                                           static_cast<float>(settings_.effectsVolume) / 100.0f);
    }
    if (controls) controls->apply(settings_);
    if (FrameRate) FrameRate->setActive(settings_.showFrameRate);
    applyGraphicsLevel(scene(), settings_.graphics);
    if (auto* input = scene().system<tb::InputSystem>())
        input->vibration().enabled = settings_.vibration;
    // Comes last and reads settings_, so the labels show the kept values, for instance a volume
    // after clamping.
    showValues();
}

void SettingsController::showValues() {
    show(MusicVolumeText, percent(settings_.musicVolume));
    show(EffectsVolumeText, percent(settings_.effectsVolume));
    show(DriveControlText, nameOf(settings_.driveControl));
    show(LeftHandedText, onOff(settings_.leftHanded));
    show(ControlSizeText, nameOf(settings_.controlSize));
    show(VibrationText, onOff(settings_.vibration));
    show(GraphicsText, nameOf(settings_.graphics));
    show(FrameRateText, onOff(settings_.showFrameRate));
}

void SettingsController::OpenVoid() {
    if (Panel) Panel->setActive(true);
}

void SettingsController::CloseVoid() {
    // Closing does not depend on a store being there; the panel is hidden first and the save
    // follows if it can.
    if (Panel) Panel->setActive(false);
    // Saved now too: settings are what a player expects to find again however the game ends.
    if (auto* preferences = scene().system<tb::Preferences>()) preferences->store().save();
}

// Each control changes one setting of a copy of them all and hands the copy on.
template <class Edit>
void SettingsController::edit(Edit&& changeOne) {
    // settings_ stays untouched while the copy is edited, so every alteration passes through
    // change() and none misses being stored or applied.
    GameSettings s = settings_;
    changeOne(s);
    change(s);
}

void SettingsController::MusicVolume(int step) {
    // The lambda works on the copy's own volume, so repeated presses add up from the current
    // value.
    edit([step](GameSettings& s) { s.musicVolume = stepped(s.musicVolume, step); });
}

void SettingsController::EffectsVolume(int step) {
    edit([step](GameSettings& s) { s.effectsVolume = stepped(s.effectsVolume, step); });
}

void SettingsController::DriveControlVoid() {
    // Both is passed as the last choice, after which the row returns to the first. A choice added
    // behind it would not be reached until this argument is changed too; the same goes for Large
    // and High below.
    edit([](GameSettings& s) { s.driveControl = nextOf(s.driveControl, DriveControl::Both); });
}

void SettingsController::LeftHandedVoid() {
    edit([](GameSettings& s) { s.leftHanded = !s.leftHanded; });
}

void SettingsController::ControlSizeVoid() {
    edit([](GameSettings& s) { s.controlSize = nextOf(s.controlSize, ControlSize::Large); });
}

void SettingsController::VibrationVoid() {
    // Takes effect at once, as apply() copies the flag to the input system's vibration.
    edit([](GameSettings& s) { s.vibration = !s.vibration; });
}

void SettingsController::GraphicsVoid() {
    edit([](GameSettings& s) { s.graphics = nextOf(s.graphics, GraphicsLevel::High); });
}

void SettingsController::FrameRateVoid() {
    edit([](GameSettings& s) { s.showFrameRate = !s.showFrameRate; });
}

}  // namespace game
