/*
 * Judges the game's state from a GameView refreshed at each question, and runs frames until that
 * answer is "in play".
 */
#include "bench/support/game_driving.hpp"

#include <memory>

#include "app/autopilot/autopilot.hpp"
#include "game/flow/StartControllerScript.hpp"

namespace tb::bench {
namespace {

// 36,000 frames: ten minutes at 60 frames a second.
constexpr int kTenMinutesOfFrames = 10 * 60 * 60;

autopilot::GameView viewOf(const Scene& scene) {
    autopilot::GameView view;
    view.refresh(scene);
    return view;
}

}  // namespace

autopilot::Screen screenOf(const Scene& scene) {
    return viewOf(scene).screen();
}

bool inPlay(const Scene& scene) {
    const autopilot::GameView view = viewOf(scene);
    return view.screen() == autopilot::Screen::Play && view.map();
}

void drive(BenchGame& game) {
    auto pilot = std::make_shared<autopilot::Autopilot>();
    // The closure shares ownership of the autopilot, which so outlives this call and keeps its
    // state between frames.
    game.setDriver([pilot](BenchGame& g) { pilot->drive(g.scene(), g.input()); });
}

bool enterPlay(BenchGame& game) {
    return game.runUntil([&] { return inPlay(game.scene()); }, kTenMinutesOfFrames);
}

bool pressPlay(BenchGame& game) {
    game.frame();
    game::StartControllerScript* flow = viewOf(game.scene()).flow();
    // Without a flow script nothing is pressed, and no frames are spent waiting.
    if (!flow) return false;
    flow->SetupGame();
    return enterPlay(game);
}

}  // namespace tb::bench
