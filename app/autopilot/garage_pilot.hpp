#pragma once
// The autopilot's hands in the garage: it reads what the garage shows into a GarageState, asks
// decideInGarage what to do, and taps the button that does it (the carousel arrows, Buy, Repair,
// an upgrade, the store's rewarded video for bombs or money, Play).
#include "app/autopilot/garage_plan.hpp"
#include "app/autopilot/hands.hpp"

namespace tb::autopilot {

class GameView;

class GaragePilot {
public:
    void step(const GameView& view, Hands& hands, double now);
    // Leaving the garage: the next visit starts afresh.
    void leave() { videoTries_ = 0; }

private:
    GarageState read(const GameView& view) const;
    bool watchVideo(const GameView& view, Hands& hands, const char* reward);

    double nextLook_ = 0;
    int videoTries_ = 0;  // this visit's asks for the bomb video
};

// A button anywhere under `root` whose click calls `method` (with `argument`, when given).
UiButton* buttonCalling(const SceneObject& root, std::string_view method,
                        std::string_view argument = {});

}  // namespace tb::autopilot
