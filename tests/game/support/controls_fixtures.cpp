/*
 * Drives a headless scene with made-up keyboard, gamepad and finger input, and reads back what the
 * scene's components did. Events reach the scene through the vector overload of frame(), on which
 * taps, touches and idling are built, so one frame counter numbers them all. Probes collect calls
 * until takeCalls() empties them. The garage fixture fills the preference store, loads its scene,
 * and then walks the menu focus by tapping and looking again.
 */
#include "tests/game/support/controls_fixtures.hpp"

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "engine/assets/json_file.hpp"
#include "engine/input/input_system.hpp"
#include "engine/platform/preference_store.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/controls/MenuFocus.hpp"
#include "game/controls/button_reach.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/saved_progress.hpp"
#include "game/flow/userdata.hpp"
#include "game/ui/SelectPanelScript.hpp"
#include "tests/game/support/fixture_files.hpp"

namespace game::testing {

// The strings are the names reflection knows the methods by, so a binding that names an action
// finds it here only while the spelling matches.
void ActionProbe::describe(tb::ClassBuilder<ActionProbe>& b) {
    b.method("LeftTurret", &ActionProbe::LeftTurret)
        .method("RightTurret", &ActionProbe::RightTurret)
        .method("UpCannon", &ActionProbe::UpCannon)
        .method("DownCannon", &ActionProbe::DownCannon)
        .method("FireBullet", &ActionProbe::FireBullet)
        .method("ReloadButtonVoid", &ActionProbe::ReloadButtonVoid)
        .method("ZoomInVoid", &ActionProbe::ZoomInVoid)
        .method("ZoomOutVoid", &ActionProbe::ZoomOutVoid)
        .method("BackMenuVoid", &ActionProbe::BackMenuVoid)
        .method("setVolumeMusic", &ActionProbe::setVolumeMusic)
        .method("setVolumeSound", &ActionProbe::setVolumeSound)
        .method("storePanelOpen", &ActionProbe::storePanelOpen);
}

// The bool overload adds its suffix before coming here, so LeftTurret(true) on an object called
// "Jet" is stored as "Jet.LeftTurret:true".
void ActionProbe::note(const std::string& what) {
    const std::string& name = object().name();
    calls.push_back(name == "Probe" ? what : name + "." + what);
}

// The type has to be registered before a scene that names ActionProbe is loaded.
ControlsWorld::ControlsWorld() {
    tb::ComponentRegistry::instance().add<ActionProbe>("ActionProbe");
}

ControlsWorld::~ControlsWorld() = default;

void ControlsWorld::load(const std::string& file) {
    const std::string problems = problemsLoading(file, {});
    if (!problems.empty()) fail("loading " + file + " failed:\n" + problems);
}

// An unreadable file ends in fail() and is not part of the returned text. The edited document is
// turned back into text, so edited and unedited scenes take the same way through the loader.
std::string ControlsWorld::problemsLoading(const std::string& file,
                                           const std::function<void(tb::Json&)>& edit) {
    tb::AssetErrors errors;
    std::optional<tb::Json> doc =
        tb::valueOrReport(tb::readJsonFile(fixtureFolder("controls") / file), file, errors);
    // The lines below dereference doc and so rely on fail() not returning.
    if (!doc) fail("cannot read " + file);
    if (edit) edit(*doc);
    return problemsOf(gameLoader().loadSceneText(scene(), doc->dump(), file).errors);
}

void ControlsWorld::frame(std::initializer_list<tb::InputEvent> events) {
    // The explicit vector selects the other overload; passing the list on as it is would call this
    // one again without end.
    frame(std::vector<tb::InputEvent>(events));
}

void ControlsWorld::frame(const std::vector<tb::InputEvent>& events) {
    tb::InputPump& pump = scene().system<tb::InputSystem>()->pump();
    pump.beginFrame(frame_++);
    for (const tb::InputEvent& e : events)
        pump.feed(e);
    // Read after the feeding loop, so that this frame's pointers are in the state, and before the
    // step, so that the step runs with the UI's reaction in place.
    scene().system<tb::UiSystem>()->handlePointers(pump.state().pointerEvents());
    scene().step(kControlsTick);
}

void ControlsWorld::idle(int frames) {
    for (int i = 0; i < frames; ++i)
        frame();
}

void ControlsWorld::idleSeconds(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a quotient a hair under a whole number loses
    // none: 1 s gives 50.5, cut to 50.
    idle(static_cast<int>(seconds / kControlsTick + 0.5));
}

void ControlsWorld::tap(tb::Key key) {
    frame({tb::KeyEvent{key, true}});
    frame({tb::KeyEvent{key, false}});
}

void ControlsWorld::tap(tb::GamepadButton button) {
    frame({tb::GamepadButtonEvent{button, true}});
    frame({tb::GamepadButtonEvent{button, false}});
}

// The rectangle is taken for the UI's current window size, so the point is in the same pixels the
// UI tests against. A box at x 100 that is 50 wide is touched at x 125.
void ControlsWorld::touch(std::string_view path) {
    const tb::UiSystem& ui = *scene().system<tb::UiSystem>();
    const std::optional<tb::PixelRect> box = screenRect(object(path), ui.windowSize());
    if (!box) fail(std::string(path) + " is on no canvas");
    const tb::Vec2 middle{box->x + box->width / 2, box->y + box->height / 2};
    frame({tb::PointerEvent{1, tb::PointerPhase::Press, middle},
           tb::PointerEvent{1, tb::PointerPhase::Release, middle}});
}

const tb::InputState& ControlsWorld::input() {
    return scene().system<tb::InputSystem>()->state();
}

// Order holds within a probe only: calls made in turn on two probes come back grouped by probe.
std::vector<std::string> ControlsWorld::takeCalls() {
    std::vector<std::string> out;
    for (tb::SceneObject* o : scene().ordered()) {
        for (ActionProbe* p : o->getComponents<ActionProbe>()) {
            out.insert(out.end(), p->calls.begin(), p->calls.end());
            p->calls.clear();
        }
    }
    return out;
}

GarageControls::GarageControls(int money, int firstTankHealth) {
    namespace keys = progress_keys;
    // A store with the bonus levels in it is a later launch, whose money is read back.
    const tb::PreferenceEntry entries[] = {{keys::AttackBonusLevel, 0},
                                           {keys::UserMoney, money},
                                           {keys::TankHealth[0], firstTankHealth},
                                           {keys::TankHealth[1], 150},
                                           {keys::TankHealth[2], 250}};
    // Written before the load so that the scene's components find these values when they start. A
    // failed write is recorded as a test failure, but construction goes on.
    const tb::Result<void> saved = world.store().writeAll(entries);
    EXPECT_TRUE(saved.ok()) << saved.error();
    world.load("garage.json");
    // load() runs no frame, so these two give the components their first steps before a test looks
    // at them.
    world.idle(2);
}

SelectPanelScript& GarageControls::garage() {
    return world.component<SelectPanelScript>("Garage");
}
userdata& GarageControls::profile() {
    return world.component<userdata>("Profile");
}
StartControllerScript& GarageControls::flow() {
    return world.component<StartControllerScript>("StartController");
}
MenuFocus& GarageControls::menuFocus() {
    return world.component<MenuFocus>("MenuFocus");
}
tb::UiButton& GarageControls::button(std::string_view pathInGarage) {
    return world.component<tb::UiButton>("Garage/" + std::string(pathInGarage));
}
bool GarageControls::storeOpen() {
    return world.component<tb::UiAnimator>("Garage/StorePanel").getBool("Open");
}

bool GarageControls::focusWithKeys(tb::UiButton& target) {
    // The focus is checked before each tap, so a target already in focus costs no input. The limit
    // of 40 taps ends the search when the target is never reached.
    for (int guard = 0; guard < 40 && menuFocus().focus() != &target; ++guard)
        world.tap(tb::Key::Down);
    return menuFocus().focus() == &target;
}

bool GarageControls::focusWithPad(tb::UiButton& target) {
    // A fixed size is enough because the rectangles are only compared with each other.
    const tb::PixelSize window{1920, 1080};
    const auto rect = [&](const tb::UiButton& b) {
        return screenRect(b.object(), window).value_or(tb::PixelRect{});
    };
    for (int guard = 0; guard < 30 && menuFocus().focus() != &target; ++guard) {
        const tb::UiButton* at = menuFocus().focus();
        // With nothing focused there is no place to steer from, so Down is pressed until something
        // takes the focus.
        if (!at) {
            world.tap(tb::GamepadButton::DpadDown);
            continue;
        }
        // As a player goes: to the target's row first, then along it.
        const tb::PixelRect from = rect(*at), to = rect(target);
        const float dx = (to.x + to.width / 2) - (from.x + from.width / 2);
        const float dy = (to.y + to.height / 2) - (from.y + from.height / 2);
        // A quarter of the summed heights is half the average height: buttons 40 and 60 high share
        // a row when their centres are at most 25 pixels apart.
        const bool sameRow = std::abs(dy) <= (from.height + to.height) / 4;
        // Pixel y grows downwards, so a positive dy means the target is lower.
        const tb::GamepadButton vertical =
            dy > 0 ? tb::GamepadButton::DpadDown : tb::GamepadButton::DpadUp;
        const tb::GamepadButton horizontal =
            dx > 0 ? tb::GamepadButton::DpadRight : tb::GamepadButton::DpadLeft;
        world.tap(sameRow ? horizontal : vertical);
        // Nothing that way from here: the other way round, as a player would try.
        if (menuFocus().focus() == at) world.tap(sameRow ? vertical : horizontal);
    }
    return menuFocus().focus() == &target;
}

// Maps 0..1 onto the span from the dead zone's edge to full push, then cuts to a whole number.
// With a dead zone of 0.2, a deflection of 0.5 gives length 0.6 and raw 19660. Values above 1
// would leave the 16-bit range, and a negative deflection does not mirror a positive one.
std::int16_t stickRaw(float deflection) {
    const tb::GamepadSettings defaults;
    const float length = defaults.stickDeadZone + (1.0f - defaults.stickDeadZone) * deflection;
    return static_cast<std::int16_t>(length * 32767.0f);
}

}  // namespace game::testing
