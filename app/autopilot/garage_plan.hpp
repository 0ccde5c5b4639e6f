#pragma once
// What the autopilot does in the garage, decided from what the garage shows: which tank to play
// (the best one owned, or a better one it can afford), a repair when the tank is hurt, upgrades
// from the money left over, bombs from a rewarded video when it has none, and then Play. One
// decision per look; the garage pilot presses the matching button and looks again.
#include <array>

namespace tb::autopilot {

enum class Upgrade { Attack, Defense, Speed, Money };

struct GarageState {
    int money = 0;
    int shown = 0;  // the tank the carousel shows
    std::array<bool, 3> owned{};
    std::array<int, 3> price{};
    std::array<int, 3> repairPrice{};
    std::array<int, 3> health{};
    std::array<int, 3> fullHealth{};
    // The price of each upgrade's next level; negative once it is at the top.
    std::array<int, 4> upgradePrice{-1, -1, -1, -1};
    std::array<int, 4> upgradeLevel{};
    int bombs = 0;
    bool bombVideoOffered = false;   // a rewarded video for bombs can be started from here
    bool moneyVideoOffered = false;  // and one for money
    bool bombVideoWatched = false;   // this visit already got its bombs
};

enum class GarageStep {
    ShowLeft,
    ShowRight,
    BuyTank,
    Repair,
    BuyUpgrade,
    WatchBombVideo,
    WatchMoneyVideo,
    Play,
    Stuck,  // nothing to play and no way to pay for it
};

struct GarageDecision {
    GarageStep step = GarageStep::Play;
    Upgrade upgrade = Upgrade::Attack;  // for BuyUpgrade
};

GarageDecision decideInGarage(const GarageState& state);

}  // namespace tb::autopilot
