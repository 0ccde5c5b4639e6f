#pragma once
// Getting a benchmark's game into play and keeping it busy there, as a player would. What is on
// screen is judged as the autopilot judges it (its GameView: what is shown and reachable), and
// the way into play is the game's own: the start menu, the garage's Play, the loading sequence.
#include "app/autopilot/game_view.hpp"
#include "bench/support/bench_game.hpp"

namespace tb::bench {

// The screen up now.
autopilot::Screen screenOf(const Scene& scene);
// Play on a live map copy.
bool inPlay(const Scene& scene);

// From now on the built-in autopilot plays, as `towerbreaker --autopilot` does.
void drive(BenchGame& game);

// Runs the game until it is in play on the level the profile is at (map 1 on a first run),
// as the player driving it gets there. False when that took more than ten minutes of game time.
bool enterPlay(BenchGame& game);
// For a game nobody drives: presses the garage's Play (its method, as the button calls it) and
// runs the loading sequence into the level; the tank then stands where the level put it.
bool pressPlay(BenchGame& game);

}  // namespace tb::bench
