#pragma once
// One tower kind's statistics as the player's current tank meets it: every tank carries its own
// set of these records (matched to a tower slot by name), so a tower's toughness and bite change
// with the tank in play.
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"
#include "game/shared/PlayerProfile.hpp"

namespace game {

class towerData : public tb::ComponentOf<towerData> {
public:
    int Damage = 0;          // carried by every bullet the tower fires
    int attackDistance = 0;  // world units; the vehicle must be closer for an attack cycle
    int TotalHealth = 0;
    int TowerMoney = 0;            // paid once when the tower is destroyed
    float AttackSpeed = 0.0f;      // seconds between two shots of a continuous attack
    float BulletSpeed = 0.0f;      // forward acceleration of every bullet
    tb::Ref<PlayerProfile> Udata;  // the profile that receives TowerMoney

    static void describe(tb::ClassBuilder<towerData>& b);
};

}  // namespace game
