#include "app/autopilot/garage_plan.hpp"

#include <algorithm>

namespace tb::autopilot {
namespace {

constexpr int kTanks = 3;

bool playable(const GarageState& s, int t) {
    return s.owned[t] && s.health[t] > 0;
}

// A tank can be taken into play as it is, or after a repair the money covers.
bool usable(const GarageState& s, int t) {
    return s.owned[t] && (s.health[t] > 0 || s.money >= s.repairPrice[t]);
}

int bestUsableTank(const GarageState& s) {
    for (int t = kTanks - 1; t >= 0; --t)
        if (usable(s, t)) return t;
    return -1;
}

GarageDecision show(const GarageState& s, int t) {
    return {t < s.shown ? GarageStep::ShowLeft : GarageStep::ShowRight};
}

}  // namespace

GarageDecision decideInGarage(const GarageState& s) {
    int best = bestUsableTank(s);
    // A better tank than any owned, if the money covers it and its first repair.
    for (int t = kTanks - 1; t > std::max(best, 0); --t) {
        if (s.owned[t] || s.money < s.price[t] + s.repairPrice[t]) continue;
        if (s.shown != t) return show(s, t);
        return {GarageStep::BuyTank};
    }
    if (best < 0) {
        if (s.moneyVideoOffered) return {GarageStep::WatchMoneyVideo};
        return {GarageStep::Stuck};
    }
    if (s.shown != best) return show(s, best);
    if (s.health[best] < s.fullHealth[best] && s.money >= s.repairPrice[best])
        return {GarageStep::Repair};
    if (!playable(s, best)) return {GarageStep::Stuck};

    // Upgrades from what is left once the next repair is put by: attack and defence in turn.
    const int spare = s.money - s.repairPrice[best];
    const auto affordable = [&](Upgrade u) {
        const int p = s.upgradePrice[static_cast<int>(u)];
        return p >= 0 && p <= spare;
    };
    const int attack = s.upgradeLevel[static_cast<int>(Upgrade::Attack)];
    const int defense = s.upgradeLevel[static_cast<int>(Upgrade::Defense)];
    const Upgrade first = defense < attack ? Upgrade::Defense : Upgrade::Attack;
    const Upgrade second = first == Upgrade::Attack ? Upgrade::Defense : Upgrade::Attack;
    if (affordable(first)) return {GarageStep::BuyUpgrade, first};
    if (affordable(second)) return {GarageStep::BuyUpgrade, second};

    if (s.bombs == 0 && s.bombVideoOffered && !s.bombVideoWatched)
        return {GarageStep::WatchBombVideo};
    return {GarageStep::Play};
}

}  // namespace tb::autopilot
