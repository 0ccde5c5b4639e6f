#pragma once
// Scenes for enemy tests, loaded from tests/game/fixtures/enemies through the scene loader into
// a headless game world (real clock, physics, routines):
//  - TowerRange: one gun tower as authored in templates/tower.json on flat ground, with a
//    weapon panel, a profile, a kinematic stand-in vehicle on the tank layer and a jet
//    stand-in, wired the way the map set-up wires a tower;
//  - tower_duel.json: the whole road of a level, from the garage's Play to the return, with
//    the same tower on the map.
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/scene_loader.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/enemies/GunScript.hpp"
#include "game/enemies/TowerScript.hpp"
#include "game/enemies/towerData.hpp"
#include "game/flow/userdata.hpp"
#include "game/shared/soundCall.hpp"
#include "game/vehicles/TankScript.hpp"
#include "game/weapons/FireButtonScript.hpp"
#include "tests/game/support/game_world.hpp"

namespace game::testing {

// Collision layers of the range besides the tank's (6) and the jet's (9).
inline constexpr int kRangeSceneryLayer = 8;  // the towers' obstacle mask
inline constexpr int kRangeTowerLayer = 10;
inline constexpr int kRangeBulletLayer = 11;
inline constexpr int kRangeLooseLayer = 12;  // in neither mask

// A game world that loads scene files of the enemies' fixtures folder.
class EnemyWorld : public GameWorld {
public:
    EnemyWorld();
    ~EnemyWorld();

    // Loads a scene file beside what is there; a load problem fails the test with the
    // loader's messages. Returns the file's first top-level object.
    tb::SceneObject& load(const std::string& file);
    // A template of the folder's templates/, stored in the scene.
    tb::SceneObject& storedTemplate(const std::string& name);

    // A silent source published in one of soundCall's slots.
    tb::AudioSource& publishSound(Sound sound, const std::string& name);
    // Times the audio backend was told to play the source of that name.
    int plays(std::string_view sourceName) const;
    // Bullets in flight (fired copies, not the templates).
    std::vector<tb::SceneObject*> bullets() const;
    // Active objects of that name (copies of a template keep its root's name).
    std::vector<tb::SceneObject*> copiesNamed(std::string_view name) const;
    // Bullets may not meet the towers they leave nor each other.
    void keepBulletsOffTowers();

private:
    tb::SceneLoader loader_;
};

class TowerRange : public EnemyWorld {
public:
    // The tower's statistics in the range.
    static constexpr int kDamage = 30;
    static constexpr int kAttackDistance = 12;
    static constexpr int kTotalHealth = 100;
    static constexpr int kTowerMoney = 50;
    static constexpr float kAttackSpeed = 0.5f;
    static constexpr float kBulletSpeed = 400.0f;

    TowerRange();

    tb::SceneObject& slot;
    tb::SceneObject& body;  // the tower body "Cube"
    TowerScript& tower;
    towerData& stats;
    GunScript& gun;
    tb::SceneObject& gunParent;
    tb::SceneObject& target;  // kinematic box on the tank layer, tagged "Tank", no TankScript
    tb::SceneObject& jet;     // kinematic box on the jet layer
    FireButtonScript& panel;
    userdata& profile;
    tb::SceneObject& decal;  // the impact-decal template the gun hands its bullets

    // Moves the stand-in vehicle to `distance` straight ahead of the tower body, at its height.
    void placeTarget(float distance);
    // A static box on `layer` (tagged as given) centred at `centre`.
    tb::SceneObject& addBlock(const tb::Vec3& centre, const tb::Vec3& size, int layer,
                              const std::string& tag = "Untagged");
    // A real tank: a dynamic body on layer 6 tagged "Tank" whose collider sits `colliderDepth`
    // levels below the TankScript's object (0: on it), resting on the ground at `position`.
    TankScript& addTank(const tb::Vec3& position, int colliderDepth = 0);

private:
    // Loads the range and gives its tower slot.
    tb::SceneObject& loadRange();
};

// Watches a world frame by frame and notes the game time at which each fired bullet first
// appears.
class ShotLog {
public:
    explicit ShotLog(EnemyWorld& world) : range_(world) {}
    // Runs frames of 1/60 s for `seconds`, noting new bullets after each frame.
    void run(double seconds);
    const std::vector<double>& times() const { return times_; }
    // Gaps between consecutive shots.
    std::vector<double> gaps() const;

private:
    EnemyWorld& range_;
    std::vector<std::uint64_t> seen_;
    std::vector<double> times_;
};

}  // namespace game::testing
