#pragma once
// On the root of a map (and so of each map copy): hands the tank, the weapon panel, the flow
// controller and the tower statistics to every tower, and counts every physics tick how many
// towers are still alive.
#include <string>
#include <vector>

#include "engine/core/reflection.hpp"

namespace game {

class userdata;

class MapScript : public tb::ComponentOf<MapScript> {
public:
    tb::Ref<userdata> data;
    tb::Ref<tb::SceneObject> TowerParent;
    // Written by code.
    int towerCount = 0;  // towers still alive; 0 or less opens the last gate
    int totalTower = 0;  // active tower slots
    int deathTower = 0;  // active slots counted as down

    static void describe(tb::ClassBuilder<MapScript>& b);
    // What the scene must give it, one line per problem.
    std::vector<std::string> check() const;

    void Start() override;
    void physicsTick(float step) override;

    void TankSet();
    // Active slots counted as down (dead towers and slots that hold no proper tower); also
    // refreshes totalTower. Inactive slots count on neither side.
    int towerCounterCall();
};

}  // namespace game
