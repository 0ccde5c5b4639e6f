/*
 * Lists the tower statistics for reflection, each under its member's own name; a statistic left
 * out of the list stays unknown to the builder.
 */
#include "game/enemies/towerData.hpp"

namespace game {

void towerData::describe(tb::ClassBuilder<towerData>& b) {
    b.field("Damage", &towerData::Damage)
        .field("attackDistance", &towerData::attackDistance)
        .field("TotalHealth", &towerData::TotalHealth)
        .field("TowerMoney", &towerData::TowerMoney)
        .field("AttackSpeed", &towerData::AttackSpeed)
        .field("BulletSpeed", &towerData::BulletSpeed)
        .field("Udata", &towerData::Udata);
}

}  // namespace game
