#include "game/flow/MapScript.hpp"

#include "engine/core/scene.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/enemies/TowerScript.hpp"
#include "game/enemies/towerData.hpp"
#include "game/flow/MapLastGate.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/userdata.hpp"
#include "game/vehicles/TankScript.hpp"
#include "game/weapons/FireButtonScript.hpp"

namespace game {

namespace {

// The tower of a slot when the slot holds a proper one: a first child named "Cube", tagged
// "Gun", with a TowerScript and a rigid body.
TowerScript* properTower(const tb::SceneObject& slot) {
    if (slot.childCount() == 0) return nullptr;
    const tb::SceneObject& body = slot.child(0);
    if (body.tag() != "Gun" || body.name() != "Cube" || !body.getComponent<tb::RigidBody>())
        return nullptr;
    return body.getComponent<TowerScript>();
}

// The tower statistics that `tank` carries for a kind of tower, by the slot's name.
towerData* recordFor(const TankScript& tank, const std::string& kind) {
    if (!tank.enemyData) return nullptr;
    const tb::SceneObject* record = tank.enemyData->findChild(kind);
    return record ? record->getComponent<towerData>() : nullptr;
}

}  // namespace

void MapScript::describe(tb::ClassBuilder<MapScript>& b) {
    b.field("data", &MapScript::data)
        .field("TowerParent", &MapScript::TowerParent)
        .method("TankSet", &MapScript::TankSet)
        .check(&MapScript::check);
}

std::vector<std::string> MapScript::check() const {
    if (TowerParent) return {};
    return {"MapScript on '" + object().name() +
            "': TowerParent (the holder of the tower slots) is not set"};
}

void MapScript::Start() {
    totalTower = TowerParent ? static_cast<int>(TowerParent->childCount()) : 0;
}

void MapScript::physicsTick(float /*step*/) {
    // The slots as they stood before this tick's count (the first tick: every child).
    const int slotsBefore = totalTower;
    const int down = towerCounterCall();
    towerCount = slotsBefore - down;
    deathTower = down;
}

int MapScript::towerCounterCall() {
    totalTower = 0;
    int down = 0;
    for (const Slots::Slot& s : slots().all) {
        // A switched-off slot is no part of the map: counted neither as a slot nor as down.
        if (!s.slot->activeSelf()) continue;
        ++totalTower;
        if (!s.proper || s.proper->deathBool) ++down;
    }
    return down;
}

const MapScript::Slots& MapScript::slots() const {
    const tb::SceneObject* parent = TowerParent.get();
    const std::uint64_t version = scene().structureVersion();
    if (slots_.parent == parent && slots_.version == version) return slots_;
    slots_.all.clear();
    slots_.towers.clear();
    slots_.parent = parent;
    slots_.version = version;
    if (!parent) return slots_;
    for (std::size_t i = 0; i < parent->childCount(); ++i) {
        const tb::SceneObject& slot = parent->child(i);
        slots_.all.push_back({&slot, properTower(slot)});
        if (slot.childCount() == 0) continue;
        if (auto* tower = slot.child(0).getComponent<TowerScript>()) slots_.towers.push_back(tower);
    }
    return slots_;
}

void MapScript::TankSet() {
    if (!data || !data->activeTank || !TowerParent) return;
    const TankScript* tank = data->activeTank->getComponent<TankScript>();
    const std::size_t children = object().childCount();
    MapLastGate* gate =
        children > 0 ? object().child(children - 1).getComponent<MapLastGate>() : nullptr;
    for (std::size_t i = 0; i < TowerParent->childCount(); ++i) {
        const tb::SceneObject& slot = TowerParent->child(i);
        TowerScript* tower =
            slot.childCount() > 0 ? slot.child(0).getComponent<TowerScript>() : nullptr;
        if (!tower) continue;
        tower->tankTarget = data->activeTank;
        tower->fireScript = data->ControllerScript.get();
        tower->startController = data->StartController.get();
        if (gate) gate->StartController = data->StartController;
        if (towerData* record = tank ? recordFor(*tank, slot.name()) : nullptr)
            tower->data = record;
    }
}

}  // namespace game
