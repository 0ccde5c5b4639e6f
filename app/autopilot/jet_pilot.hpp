#pragma once
// The autopilot in the jet: it steers for a tower, watches where the bomb preview says a bomb
// would land, and drops one as that point passes over the tower. A bomb lands well ahead of the
// jet, so a jet that has come too close to drop flies on straight until it is far enough out to
// turn back for another pass. With no tower left, or after too long a flight, it takes the tank
// back with the reload button; the game itself brings the tank back after the last bomb.
#include "app/autopilot/hands.hpp"
#include "app/autopilot/trace.hpp"
#include "engine/core/ref.hpp"

namespace game {
class TowerScript;
}

namespace tb::autopilot {

class GameView;

class JetPilot {
public:
    explicit JetPilot(const Trace& trace) : trace_(trace) {}
    void step(const GameView& view, Hands& hands, double now);

private:
    const Trace& trace_;
    double launchedAt_ = -1;
    Ref<game::TowerScript> target_;
    bool flyingOut_ = false;  // too close for this pass: straight on, then back
};

}  // namespace tb::autopilot
