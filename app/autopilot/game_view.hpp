#pragma once
// What the autopilot sees of the game: the game's parts found once in the scene, which screen is
// up, the map in play with its towers and last gate, and the vehicle being driven. Everything is
// read from the scene as it stands; nothing is changed.
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"

namespace tb {
class UiSystem;
class UiButton;
}  // namespace tb

namespace game {
class userdata;
class StartControllerScript;
class SelectPanelScript;
class FireButtonScript;
class ReloadScript;
class LevelData;
class MapScript;
class MapLastGate;
class TowerScript;
class TankScript;
class JetScript;
}  // namespace game

namespace tb::autopilot {

enum class Screen { Unknown, StartMenu, Loading, Garage, Play, Ad };

class GameView {
public:
    // Finds the parts not found yet; cheap once they all are.
    void refresh(const Scene& scene);
    bool ready() const;

    game::userdata* profile() const;
    game::StartControllerScript* flow() const;
    game::SelectPanelScript* garage() const;
    game::FireButtonScript* weapons() const;
    game::ReloadScript* vehicleSwitch() const;
    const Scene& scene() const { return *scene_; }
    const UiSystem& ui() const { return *ui_; }

    Screen screen() const;
    // The full-screen ad on top of everything, when one shows.
    SceneObject* adScreen() const;

    // The level being played and its live map copy, when there is one.
    game::LevelData* level() const;
    game::MapScript* map() const;
    std::vector<game::TowerScript*> liveTowers() const;
    game::MapLastGate* gate() const;
    bool mapCleared() const;

    // The vehicle the controls drive now: a live tank, the jet, or nothing (dead or in menus).
    game::TankScript* drivenTank() const;
    game::JetScript* drivenJet() const;

    // The buttons a finger can press now, under a panel, in scene order.
    std::vector<UiButton*> reachableButtons(const SceneObject& panel) const;
    bool reachable(const UiButton* button) const;

private:
    const Scene* scene_ = nullptr;
    const UiSystem* ui_ = nullptr;
    Ref<game::userdata> profile_;
    Ref<game::StartControllerScript> flow_;
    Ref<game::SelectPanelScript> garage_;
    Ref<game::FireButtonScript> weapons_;
    Ref<game::ReloadScript> switch_;
};

}  // namespace tb::autopilot
