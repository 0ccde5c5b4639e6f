#pragma once
// The built-in player (towerbreaker --autopilot). Each frame, before the scene steps, it looks at
// the scene as a player looks at the screen (what is shown, where things are, what the labels
// say) and answers with input events fed into the same input pump a player's touches and keys go
// to: it leaves the start menu, shops and repairs in the garage, plays each map (the tank drives
// with W, A, S and D; turret, cannon, fire, the jet and its bombs through the on-screen buttons),
// sits through the ads, and goes back to the garage after each map or death. It never calls into
// the game or changes its state.
#include <cstdint>

#include "app/autopilot/game_view.hpp"
#include "app/autopilot/garage_pilot.hpp"
#include "app/autopilot/hands.hpp"
#include "app/autopilot/jet_pilot.hpp"
#include "app/autopilot/tank_pilot.hpp"
#include "app/autopilot/trace.hpp"
#include "engine/input/input_pump.hpp"

namespace tb::autopilot {

class Autopilot {
public:
    // This frame's input, after the pump has begun the frame and before the UI takes its
    // pointers.
    void drive(const Scene& scene, InputPump& pump);
    // No progress for so long that the campaign cannot be finished by this player.
    bool gaveUp() const { return gaveUp_; }

    // Game time without a tower hit, a tower destroyed or a map finished after which it gives up.
    static constexpr double kPatience = 900.0;

private:
    void startMenu();
    void watchAd();
    void play(double now);

    Trace trace_;
    GameView view_;
    Hands hands_;
    GaragePilot garage_;
    TankPilot tank_{trace_};
    JetPilot jet_{trace_};
    Screen lastScreen_ = Screen::Unknown;
    double lastProgress_ = 0;
    int lastLevel_ = -1;
    bool gaveUp_ = false;
};

}  // namespace tb::autopilot
