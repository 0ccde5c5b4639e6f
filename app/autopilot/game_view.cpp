/*
 * Answers questions about the scene from a few game objects that refresh() finds once and keeps.
 * refresh() has to come first in a frame, because it sets the scene and UI pointers, and ready()
 * must hold before the map and vehicle questions, which use the refs unchecked. The map questions
 * follow one chain: the profile's level number, its LevelData, the cloned map, then the towers and
 * gate. The driven vehicle comes from the weapons object. Apart from the refs nothing is
 * remembered, so each call reads the current state.
 */
#include "app/autopilot/game_view.hpp"

#include "app/autopilot/hands.hpp"
#include "app/autopilot/scene_lookup.hpp"
#include "engine/ads/test_ad_screen.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/enemies/TowerScript.hpp"
#include "game/flow/LevelData.hpp"
#include "game/flow/MapLastGate.hpp"
#include "game/flow/MapScript.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/userdata.hpp"
#include "game/ui/SelectPanelScript.hpp"
#include "game/vehicles/JetScript.hpp"
#include "game/vehicles/TankScript.hpp"
#include "game/weapons/FireButtonScript.hpp"
#include "game/weapons/ReloadScript.hpp"

namespace tb::autopilot {

void GameView::refresh(const Scene& scene) {
    scene_ = &scene;
    ui_ = scene.system<UiSystem>();
    // Each search runs only while its ref is empty, so a part that is not in the scene yet is
    // looked for again on the next frame.
    if (!profile_) profile_ = Ref<game::userdata>(findAnywhere<game::userdata>(scene));
    if (!flow_)
        flow_ = Ref<game::StartControllerScript>(findAnywhere<game::StartControllerScript>(scene));
    if (!garage_)
        garage_ = Ref<game::SelectPanelScript>(findAnywhere<game::SelectPanelScript>(scene));
    if (!weapons_)
        weapons_ = Ref<game::FireButtonScript>(findAnywhere<game::FireButtonScript>(scene));
    if (!switch_) switch_ = Ref<game::ReloadScript>(findAnywhere<game::ReloadScript>(scene));
}

game::userdata* GameView::profile() const {
    return profile_.get();
}
game::StartControllerScript* GameView::flow() const {
    return flow_.get();
}
game::SelectPanelScript* GameView::garage() const {
    return garage_.get();
}
game::FireButtonScript* GameView::weapons() const {
    return weapons_.get();
}
game::ReloadScript* GameView::vehicleSwitch() const {
    return switch_.get();
}

// The vehicle switch is left out on purpose of this test: vehicleSwitch() can be null on a ready
// view, and its callers have to check.
bool GameView::ready() const {
    return ui_ && profile_ && flow_ && garage_ && weapons_;
}

SceneObject* GameView::adScreen() const {
    for (SceneObject* root : scene_->roots())
        if (root->activeInHierarchy() && root->getComponent<TestAdScreen>()) return root;
    return nullptr;
}

// The order of the tests decides when several hold at once. An ad during play reads as Ad, and a
// running sequence reads as Loading even with the game panel shown. A start panel without a
// pressable button does not count as the start menu, so the garage test below it still gets its
// turn.
Screen GameView::screen() const {
    if (!ready()) return Screen::Unknown;
    if (adScreen()) return Screen::Ad;
    if (flow_->InSequence() || shown(flow_->SetupPanel.get())) return Screen::Loading;
    if (shown(flow_->GamePanel.get())) return Screen::Play;
    if (const SceneObject* start = flow_->StartPanel.get();
        shown(start) && !reachableButtons(*start).empty())
        return Screen::StartMenu;
    if (shown(flow_->SelectPanel.get())) return Screen::Garage;
    return Screen::Unknown;
}

std::vector<UiButton*> GameView::reachableButtons(const SceneObject& panel) const {
    std::vector<UiButton*> all;
    collectUnder(panel, all);
    std::vector<UiButton*> out;
    for (UiButton* b : all)
        if (reachable(b)) out.push_back(b);
    return out;
}

// Takes null, so the result of a failed lookup can be passed straight in. An interactable button
// still fails when pressPoint() finds no spot to press it.
bool GameView::reachable(const UiButton* button) const {
    return button && button->interactable && Hands::pressPoint(*button, *ui_).has_value();
}

// A level number outside the list gives null: with 10 levels, 0 to 9 are valid and 10 is not.
// map(), liveTowers() and gate() pass that on as null or an empty list.
game::LevelData* GameView::level() const {
    const int index = profile_->level;
    if (index < 0 || index >= static_cast<int>(flow_->Levels.size())) return nullptr;
    return flow_->Levels[static_cast<std::size_t>(index)].get();
}

game::MapScript* GameView::map() const {
    const game::LevelData* l = level();
    const SceneObject* copy = l ? l->CloneMap.get() : nullptr;
    return copy && copy->activeInHierarchy() ? copy->getComponent<game::MapScript>() : nullptr;
}

// The tower is the first child of its slot. An empty list can mean that there is no map at all,
// not just that the towers are down.
std::vector<game::TowerScript*> GameView::liveTowers() const {
    std::vector<game::TowerScript*> out;
    const game::MapScript* m = map();
    const SceneObject* slots = m ? m->TowerParent.get() : nullptr;
    if (!slots) return out;
    for (std::size_t i = 0; i < slots->childCount(); ++i) {
        const SceneObject& slot = slots->child(i);
        if (!slot.activeInHierarchy() || slot.childCount() == 0) continue;
        auto* tower = slot.child(0).getComponent<game::TowerScript>();
        if (tower && !tower->deathBool && tower->object().activeInHierarchy()) out.push_back(tower);
    }
    return out;
}

// Only the map's last child is tried as the gate, so a map whose last child is something else
// gives null. The check for no children must come before the subtraction.
game::MapLastGate* GameView::gate() const {
    const game::MapScript* m = map();
    if (!m || m->object().childCount() == 0) return nullptr;
    const SceneObject& root = m->object();
    return root.child(root.childCount() - 1).getComponent<game::MapLastGate>();
}

// Both the map's own counter and the towers themselves must agree: a count of 0 with one tower
// still alive is not cleared. The test on the map keeps a missing map from passing as cleared.
bool GameView::mapCleared() const {
    const game::MapScript* m = map();
    return m && m->towerCount <= 0 && liveTowers().empty();
}

// Tank and jet share the activeTank field, so the layer tells them apart. A tank that reports
// itself dead is refused even while it is still on the alive layer.
game::TankScript* GameView::drivenTank() const {
    SceneObject* vehicle = weapons_->activeTank.get();
    if (!vehicle || !vehicle->activeInHierarchy() ||
        vehicle->layer() != game::TankScript::kAliveLayer)
        return nullptr;
    auto* tank = vehicle->getComponent<game::TankScript>();
    return tank && !tank->dead() ? tank : nullptr;
}

game::JetScript* GameView::drivenJet() const {
    SceneObject* vehicle = weapons_->activeTank.get();
    if (!vehicle || !vehicle->activeInHierarchy() || vehicle->layer() != game::JetScript::kJetLayer)
        return nullptr;
    return vehicle->getComponent<game::JetScript>();
}

}  // namespace tb::autopilot
