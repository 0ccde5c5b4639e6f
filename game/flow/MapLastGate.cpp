#include "game/flow/MapLastGate.hpp"

#include <algorithm>

#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "game/flow/MapScript.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/shared/soundCall.hpp"
#include "game/vehicles/TankScript.hpp"

namespace game {

namespace {

// The live tank that `touched` belongs to (the object tagged "Tank" or one of its children),
// or null: a dead tank (off layer 6), a shell, a bullet or a prop never finishes a level.
const tb::SceneObject* liveTankOf(const tb::SceneObject& touched) {
    for (const tb::SceneObject* o = &touched; o; o = o->parent()) {
        if (o->compareTag("Tank")) return o->layer() == TankScript::kAliveLayer ? o : nullptr;
    }
    return nullptr;
}

}  // namespace

void MapLastGate::describe(tb::ClassBuilder<MapLastGate>& b) {
    b.field("StartController", &MapLastGate::StartController)
        .field("MapLevel", &MapLastGate::MapLevel)
        .check(&MapLastGate::check);
}

std::vector<std::string> MapLastGate::check() const {
    std::vector<std::string> problems;
    const std::string where = "MapLastGate on '" + object().name() + "': ";
    const auto colliders = object().getComponents<tb::Collider>();
    if (std::none_of(colliders.begin(), colliders.end(),
                     [](const tb::Collider* c) { return c->isTrigger(); }))
        problems.push_back(where + "it has no trigger collider to be driven into");
    const tb::SceneObject* root = object().parent();
    if (!root || !root->getComponent<MapScript>())
        problems.push_back(where + "its parent (the map root) carries no MapScript");
    return problems;
}

void MapLastGate::Start() {
    FinishBool = false;
}

void MapLastGate::OnEnable() {
    if (tb::SceneObject* controller = scene().find("StartController"))
        StartController = controller->getComponent<StartControllerScript>();
}

void MapLastGate::triggerEnter(tb::Collider& other) {
    const tb::SceneObject* root = object().parent();
    const MapScript* map = root ? root->getComponent<MapScript>() : nullptr;
    if (!map) return;
    const bool cleared = map->towerCount <= 0;
    if (!cleared) {
        if (StartController && StartController->ErrorText)
            StartController->ErrorText->object().setActive(true);
        return;
    }
    // Latched only when the finish really happens, so the tank can always come back for it.
    if (FinishBool || !liveTankOf(other.object()) || !StartController ||
        StartController->InSequence())
        return;
    FinishBool = true;
    StartController->LevelFinish(MapLevel);
    soundCall::play(scene(), Sound::portalSound);
}

}  // namespace game
