/*
 * Moves the tank and damages towers directly, without driving or shooting. The profile's level
 * number picks the level from the flow controller, and that level's map copy is the one in play.
 * Nothing here steps the scene, so the caller must run frames before the game reacts.
 */
#include "tests/game/support/play_moments.hpp"

#include <cmath>

#include "engine/physics/physics_world.hpp"
#include "game/flow/LevelData.hpp"
#include "game/flow/MapLastGate.hpp"
#include "game/flow/MapScript.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/towersInPlay.hpp"
#include "game/flow/userdata.hpp"
#include "tests/game/support/game_world.hpp"

namespace game::testing {

namespace {

const MapScript* mapInPlay(tb::Scene& scene) {
    const auto* flow = scene.findComponent<StartControllerScript>();
    const auto* profile = scene.findComponent<userdata>();
    // With three levels, -1 and 3 both give null, as does a level whose map has not been copied.
    if (!flow || !profile || profile->level < 0 ||
        static_cast<std::size_t>(profile->level) >= flow->Levels.size())
        return nullptr;
    const LevelData* level = flow->Levels[profile->level].get();
    return level && level->CloneMap ? level->CloneMap->getComponent<MapScript>() : nullptr;
}

}  // namespace

std::vector<TowerScript*> towersInPlay(tb::Scene& scene) {
    const auto* flow = scene.findComponent<StartControllerScript>();
    const auto* profile = scene.findComponent<userdata>();
    if (!flow || !profile) return {};
    // Qualified, since this function's own name hides the game's.
    return game::towersInPlay(*flow, profile->level);
}

void faceTower(tb::Scene& scene, const TowerScript& tower, float distance) {
    // Needs a loaded profile with an active tank; there is no check here.
    tb::SceneObject& tank = *scene.findComponent<userdata>()->activeTank;
    // Moved back along its own heading, so the camera rig behind it needs no turn.
    tb::Vec3 ahead = tank.transform().forward();
    // Only the level part of the heading counts. A tank pointing straight up or down has none, and
    // normalizing zero length would give no usable direction, so +z stands in.
    ahead.y = 0.0f;
    ahead = glm::length(ahead) > 0.0f ? glm::normalize(ahead) : tb::Vec3(0, 0, 1);
    tb::Vec3 spot = tower.transform().position() - ahead * distance;
    // The ray starts 80 above the tower's height and reaches 80 below it, hitting terrain only.
    // Ground at 2 puts the tank at 2.6; with no hit it keeps the tower's height.
    if (const auto hit =
            scene.system<tb::PhysicsWorld>()->raycast(spot + tb::Vec3(0, 80, 0), tb::Vec3(0, -1, 0),
                                                      160.0f, tb::LayerMask::of({kTerrainLayer})))
        spot.y = hit->point.y + 0.6f;
    tank.transform().setPosition(spot);
}

void destroyTowers(tb::Scene& scene) {
    for (TowerScript* tower : towersInPlay(scene))
        tower->TakeDamage(100000);
}

void enterGate(tb::Scene& scene) {
    const MapScript* map = mapInPlay(scene);
    const MapLastGate* gate = nullptr;
    for (tb::SceneObject* o : scene.ordered()) {
        // Inactive gates are skipped; among active ones the last in scene order is kept.
        if (auto* g = o->getComponent<MapLastGate>(); g && o->activeInHierarchy()) gate = g;
    }
    if (!map || !gate) return;
    scene.findComponent<userdata>()->activeTank->transform().setPosition(
        gate->transform().position());
}

}  // namespace game::testing
