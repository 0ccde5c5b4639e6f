#include "app/autopilot/autopilot.hpp"

#include <algorithm>

#include "app/autopilot/scene_lookup.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/userdata.hpp"
#include "game/weapons/ReloadScript.hpp"

namespace tb::autopilot {
namespace {

bool anyTextReads(const SceneObject& root, std::initializer_list<std::string_view> texts) {
    std::vector<UiText*> labels;
    collectUnder(root, labels);
    return std::any_of(labels.begin(), labels.end(), [&](const UiText* l) {
        return shown(&l->object()) && std::find(texts.begin(), texts.end(), l->text) != texts.end();
    });
}

}  // namespace

void Autopilot::drive(const Scene& scene, InputPump& pump) {
    view_.refresh(scene);
    // Menus and ads run on the clock that never stops; play and patience on game time.
    const double now = scene.clock().unscaledTime();
    const double gameNow = scene.clock().time();
    trace_.at(pump.frame(), gameNow);
    const Screen screen = view_.screen();
    if (screen != lastScreen_) {
        static constexpr const char* kNames[] = {"unknown", "start menu", "loading",
                                                 "garage",  "play",       "ad"};
        trace_.note(std::string("moment: ") + kNames[static_cast<int>(screen)]);
    }
    if (screen != lastScreen_ && lastScreen_ == Screen::Garage) garage_.leave();
    lastScreen_ = screen;
    if (view_.ready()) {
        const int level = view_.profile()->level;
        if (level != lastLevel_) lastProgress_ = std::max(lastProgress_, gameNow);
        lastLevel_ = level;
    }
    switch (screen) {
        case Screen::StartMenu:
            startMenu();
            break;
        case Screen::Garage:
            garage_.step(view_, hands_, now);
            break;
        case Screen::Play:
            play(gameNow);
            break;
        case Screen::Ad:
            watchAd();
            break;
        case Screen::Loading:
        case Screen::Unknown:
            break;
    }
    lastProgress_ = std::max(lastProgress_, tank_.lastProgress());
    if (gameNow - lastProgress_ > kPatience) gaveUp_ = true;
    hands_.apply(pump, view_.ui());
}

// Play is the button that slides the start menu away; the menu's other buttons (settings,
// install) lead elsewhere, and while the menu slides Play is gone and nothing is tapped.
void Autopilot::startMenu() {
    for (UiButton* button : view_.reachableButtons(*view_.flow()->StartPanel)) {
        if (button->onClickMethod != "storePanelOpen") continue;
        if (hands_.tap(*button, view_.ui())) trace_.note("start menu: " + button->object().name());
        return;
    }
}

void Autopilot::watchAd() {
    const SceneObject* ad = view_.adScreen();
    UiButton* corner = ad ? buttonCalling(*ad, "CornerControl") : nullptr;
    if (!corner) return;
    // A rewarded video is sat through to its end; anything else is skipped when it can be.
    if (anyTextReads(*ad, {"Skip", "Reward earned", "Thanks for watching"}))
        hands_.tap(*corner, view_.ui());
}

void Autopilot::play(double now) {
    if (view_.drivenJet()) {
        jet_.step(view_, hands_, now);
        return;
    }
    jet_.step(view_, hands_, now);  // lets it see the flight is over
    if (!view_.drivenTank()) return;
    // Bombs in stock and towers standing: the jet goes first.
    const game::ReloadScript* vehicleSwitch = view_.vehicleSwitch();
    if (vehicleSwitch && view_.profile()->bombCount > 0 && vehicleSwitch->JetLoad &&
        !view_.liveTowers().empty() && view_.reachable(vehicleSwitch->ReloadButton.get())) {
        hands_.tap(*vehicleSwitch->ReloadButton, view_.ui());
        return;
    }
    tank_.step(view_, hands_, now);
}

}  // namespace tb::autopilot
