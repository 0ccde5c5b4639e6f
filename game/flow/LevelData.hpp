#pragma once
// One level: its authored map (only ever copied), the tank's start position, the balance the
// player is left with on finishing it, and the map copy in play. Its object is a direct child of
// the flow controller's.
#include <string>
#include <vector>

#include "engine/core/reflection.hpp"

namespace game {

class userdata;

class LevelData : public tb::ComponentOf<LevelData> {
public:
    tb::Ref<tb::SceneObject> LevelMap;
    tb::Vec3 LevelTankStartPosition{0.0f};
    tb::Ref<userdata> data;
    int BonusMoney = 0;
    tb::Ref<tb::SceneObject> CloneMap;  // written by code: the copy in play

    static void describe(tb::ClassBuilder<LevelData>& b);
    // What the scene must give it, one line per problem.
    std::vector<std::string> check() const;

    // Places the active tank (at StartPos in world space when resuming, at the start position
    // otherwise), resumes the live map copy or makes a fresh one, and wires its towers. A
    // resume with no live copy starts fresh.
    void LevelSetup(bool tankReturn, tb::Vec3 StartPos);
    // Hides the active tank and the authored map (for scene controls).
    void LevelClose();
};

}  // namespace game
