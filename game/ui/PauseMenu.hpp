#pragma once
// The pause menu of play. The pause button (Escape, the gamepad's Start) opens it and holds the
// game: game time stands still as it does while an ad plays, but through a hold of its own, so
// an ad that starts or ends meanwhile leaves the game paused and Resume leaves the ads' time
// scale as they set it. It offers Resume, Settings and Garage; Garage first asks whether to
// leave the map, and only the answer's Leave button is the play screen's back control.
//
// It sits inside the play controls, so whatever hides them (the return to the garage, the
// tank's death) closes the menu and lets go of the game.
#include <string_view>

#include "engine/core/reflection.hpp"

namespace game {

class PauseMenu : public tb::ComponentOf<PauseMenu> {
public:
    static constexpr std::string_view kHolder = "pause menu";

    tb::Ref<tb::SceneObject> Pause;         // Resume, Settings, Garage over a dimmed game
    tb::Ref<tb::SceneObject> LeaveConfirm;  // "Leave the map? ..." with Stay and Leave

    static void describe(tb::ClassBuilder<PauseMenu>& b);
    std::vector<std::string> check() const;

    void PauseVoid();
    void ResumeVoid();
    void GarageVoid();  // asks before leaving
    void StayVoid();    // answers no

    bool paused() const;

    void OnDisable() override;

private:
    void show(const tb::Ref<tb::SceneObject>& panel, bool shown);
    void hold(bool held);
};

}  // namespace game
