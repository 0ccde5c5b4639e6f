#pragma once
// The flow scene for game-flow scenarios: tests/game/fixtures/flow/flow_scene.json, loaded into
// the headless game world through the engine's scene loader. It holds the profile with its save,
// three tanks (the first owned) each with its own tower statistics, the flow controller with
// three levels, their three maps (towers GunTower, BigTower, GunTower; GunTower; BigTower; a last
// gate at (0, 0, 30) of each), the camera rig, weapon panel, vehicle switch, the garage and the
// panels.
// Frames run one physics tick each (0.02 s) so that time is counted exactly.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/assets/scene_loader.hpp"
#include "game/enemies/TowerScript.hpp"
#include "game/flow/LevelData.hpp"
#include "game/flow/MapLastGate.hpp"
#include "game/flow/MapScript.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/userdata.hpp"
#include "game/ui/SelectPanelScript.hpp"
#include "game/vehicles/TankScript.hpp"
#include "tests/game/support/game_world.hpp"

namespace game::testing {

inline constexpr double kFlowTick = 0.02;

// Keys and values as an earlier launch left them in the store.
using SavedValues = std::initializer_list<std::pair<std::string_view, int>>;

// A view of a world that holds the flow scene: lookups by name, and the moves a player makes.
class FlowSceneView {
public:
    explicit FlowSceneView(GameWorld& world) : world_(world) {}

    // Writes `saved` into the store, as an earlier launch left it, then loads the flow scene.
    // The errors of a failed load, one per line; empty when it loaded. The first frame (the
    // starts: the profile loads) has not run yet.
    std::string load(SavedValues saved = {});
    // load, then the first frame: the garage shows the loaded profile.
    std::string boot(SavedValues saved = {});
    // Loads the flow scene as `edit` changes it (a broken scene); the errors, as load.
    std::string loadEdited(const std::function<void(tb::Json&)>& edit);

    GameWorld& world() { return world_; }
    tb::Scene& scene() { return world_.scene(); }
    void ticks(int n) { world_.frames(n, kFlowTick); }
    void seconds(double s) { world_.run(s, kFlowTick); }

    // Any object of the scene by name, active or not (the first in scene order).
    tb::SceneObject& object(std::string_view name);
    bool shown(std::string_view name) { return object(name).activeInHierarchy(); }

    userdata& profile();
    StartControllerScript& flow();
    SelectPanelScript& garage();
    TankScript& tank(int index);
    LevelData& level(int index);
    std::string loadingText();

    // The live copy of level `index`'s map, its bookkeeping, and its towers in slot order.
    tb::SceneObject* mapCopy(int index);
    MapScript& mapScript(int index);
    TowerScript& tower(int levelIndex, int slot);
    MapLastGate& gate(int levelIndex);
    // Destroys every tower of a level's live copy with shells' worth of damage.
    void destroyTowers(int levelIndex);

    // Press Play in the garage and wait out the whole entry (4 s and a frame).
    void play();
    // Press back during play and wait out the whole return (4 s).
    void back();
    // Put the live tank into the last gate of the level in play, and let physics report it.
    void driveIntoGate(int levelIndex);

private:
    tb::SceneLoader loader();
    tb::SceneObject& liveCopy(int index);

    GameWorld& world_;
};

// A test on the flow scene; load and boot as in the view, failing the test on a bad load.
class FlowScene : public ::testing::Test {
protected:
    void load(SavedValues saved = {}) { ASSERT_EQ(game.load(saved), ""); }
    void boot(SavedValues saved = {}) { ASSERT_EQ(game.boot(saved), ""); }

    GameWorld world;
    FlowSceneView game{world};
};

// The next launch: `next` opens the file that `from` saved to, read afresh from the disk, and
// `from` lets go of it.
void handStoreTo(GameWorld& from, GameWorld& next);

}  // namespace game::testing
