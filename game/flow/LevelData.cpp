#include "game/flow/LevelData.hpp"

#include "engine/core/scene.hpp"
#include "game/flow/MapScript.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/userdata.hpp"

namespace game {

namespace {
// Every map copy is played at this spot, away from the authored maps.
const tb::Vec3 kMapCopyPosition{182.0f, 0.0f, 0.0f};
}  // namespace

void LevelData::describe(tb::ClassBuilder<LevelData>& b) {
    b.field("LevelMap", &LevelData::LevelMap)
        .field("LevelTankStartPosition", &LevelData::LevelTankStartPosition)
        .field("data", &LevelData::data)
        .field("BonusMoney", &LevelData::BonusMoney)
        .method("LevelClose", &LevelData::LevelClose)
        .check(&LevelData::check);
}

std::vector<std::string> LevelData::check() const {
    std::vector<std::string> problems;
    const std::string where = "LevelData on '" + object().name() + "': ";
    if (!LevelMap) problems.push_back(where + "LevelMap is not set");
    if (!data) problems.push_back(where + "data (the profile) is not set");
    // A finish sets the balance to it, and no price can be paid out of a negative one.
    if (BonusMoney < 0)
        problems.push_back(where + "BonusMoney is " + std::to_string(BonusMoney) +
                           ", the balance after a finish cannot be negative");
    const tb::SceneObject* parent = object().parent();
    if (!parent || !parent->getComponent<StartControllerScript>())
        problems.push_back(where + "its parent does not carry the StartControllerScript");
    return problems;
}

void LevelData::LevelSetup(bool tankReturn, tb::Vec3 StartPos) {
    if (!data) return;
    // A copy that was finished (or never made) cannot be resumed: that entry starts fresh.
    const bool resume = tankReturn && CloneMap && !CloneMap->removalPending();
    if (tb::SceneObject* tank = data->activeTank.get()) {
        if (resume) {
            tank->transform().setPosition(StartPos);
        } else {
            tank->transform().setLocalPosition(LevelTankStartPosition);
        }
        tank->setActive(true);
    }
    if (!resume) {
        if (CloneMap) scene().destroy(*CloneMap);
        CloneMap = nullptr;
        if (!LevelMap) return;
        // The authored map is never played; an inactive original gives an inactive copy, so
        // the towers and the gate first start below, after they have been wired.
        LevelMap->setActive(false);
        CloneMap = &scene().instantiate(*LevelMap);
    }
    CloneMap->transform().setLocalPosition(kMapCopyPosition);
    if (MapScript* map = CloneMap->getComponent<MapScript>()) {
        map->data = data;
        map->TankSet();
    }
    CloneMap->setActive(true);
}

void LevelData::LevelClose() {
    if (data && data->activeTank) data->activeTank->setActive(false);
    if (LevelMap) LevelMap->setActive(false);
}

}  // namespace game
