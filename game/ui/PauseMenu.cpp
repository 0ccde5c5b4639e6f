/*
 * Switches two panels and a hold on the clock together: opening takes the hold, resuming or being
 * disabled gives it up. The question about leaving only opens over the pause panel and does not
 * touch the hold. No separate flag is kept, since the Pause panel's own active state tells whether
 * the game is paused.
 */
#include "game/ui/PauseMenu.hpp"

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

void PauseMenu::describe(tb::ClassBuilder<PauseMenu>& b) {
    b.field("Pause", &PauseMenu::Pause)
        .field("LeaveConfirm", &PauseMenu::LeaveConfirm)
        .method("PauseVoid", &PauseMenu::PauseVoid)
        .method("ResumeVoid", &PauseMenu::ResumeVoid)
        .method("GarageVoid", &PauseMenu::GarageVoid)
        .method("StayVoid", &PauseMenu::StayVoid)
        .check(&PauseMenu::check);
}

std::vector<std::string> PauseMenu::check() const {
    std::vector<std::string> problems;
    if (!Pause) problems.push_back("PauseMenu: Pause names no panel");
    if (!LeaveConfirm) problems.push_back("PauseMenu: LeaveConfirm names no panel");
    return problems;
}

void PauseMenu::show(const tb::Ref<tb::SceneObject>& panel, bool shown) {
    if (panel) panel->setActive(shown);
}

void PauseMenu::hold(bool held) {
    scene().clock().setHeld(kHolder, held);
}

bool PauseMenu::paused() const {
    return Pause && Pause->activeSelf();
}

void PauseMenu::PauseVoid() {
    show(Pause, true);
    // A question left open earlier must not show when the menu opens.
    show(LeaveConfirm, false);
    hold(true);
}

void PauseMenu::ResumeVoid() {
    show(LeaveConfirm, false);
    show(Pause, false);
    hold(false);
}

void PauseMenu::GarageVoid() {
    // Ignored unless the menu is open, so the question cannot appear over running play.
    if (paused()) show(LeaveConfirm, true);
}

void PauseMenu::StayVoid() {
    show(LeaveConfirm, false);
}

void PauseMenu::OnDisable() {
    ResumeVoid();
}

}  // namespace game
