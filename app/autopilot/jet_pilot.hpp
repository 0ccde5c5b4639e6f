#pragma once
// The autopilot in the jet: it steers for the nearest tower, watches where the bomb preview says
// a bomb would land, and drops one as that point passes over the tower. With no tower left, or
// after too long a flight, it takes the tank back with the reload button; the game itself brings
// the tank back after the last bomb.
#include "app/autopilot/hands.hpp"
#include "app/autopilot/trace.hpp"

namespace tb::autopilot {

class GameView;

class JetPilot {
public:
    explicit JetPilot(const Trace& trace) : trace_(trace) {}
    void step(const GameView& view, Hands& hands, double now);

private:
    const Trace& trace_;
    double launchedAt_ = -1;
};

}  // namespace tb::autopilot
