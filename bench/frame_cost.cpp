// What one frame of play costs on a full map: the game as the app runs it headless, with the
// null renderer planning every draw as the OpenGL one would, on map 1, stepped frame by frame while
// the autopilot plays (its own thinking is not counted). Counters, per frame: the CPU time
// against the 16.7 ms budget of 60 frames per second (goal: 10 % or less), the shares of the
// frame's wall time (logic, physics, UI, draw submission, end-of-frame upkeep), draw calls
// (goal: 150 or fewer) and triangles.
#include <benchmark/benchmark.h>

#include "bench/support/game_driving.hpp"

namespace {

using namespace tb::bench;

constexpr double kBudgetSeconds = 1.0 / 60.0;
constexpr int kWarmUpFrames = 120;

void BM_FrameCost(benchmark::State& state) {
    BenchGame game(BenchGame::shippedGame());
    if (!game.error().empty()) return state.SkipWithError(game.error().c_str());
    drive(game);
    if (!enterPlay(game)) return state.SkipWithError("the game never got into play");
    for (int i = 0; i < kWarmUpFrames; ++i)
        game.frame();
    game.shares() = {};
    double drawCalls = 0, triangles = 0, objects = 0;
    for (auto _ : state) {
        // A death or a finished map ends play; the next entry is not timed. Asking the screen
        // is slow itself, so it is asked once a second.
        if (game.framesRun() % 60 == 0 && !inPlay(game.scene())) {
            state.PauseTiming();
            const FrameShares kept = game.shares();
            enterPlay(game);
            game.shares() = kept;
            state.ResumeTiming();
        }
        game.frame();
        const tb::FrameStats& stats = game.renderer()->stats();
        drawCalls += stats.drawCalls;
        triangles += static_cast<double>(stats.triangles);
        objects += static_cast<double>(game.scene().objectCount());
    }
    const FrameShares& s = game.shares();
    const double frames = static_cast<double>(s.frames);
    const auto perFrameMs = [&](double seconds) { return seconds / frames * 1e3; };
    state.counters["frame_ms"] = perFrameMs(s.cpu);
    state.counters["budget_pct"] = s.cpu / frames / kBudgetSeconds * 100.0;
    state.counters["wall_ms"] = perFrameMs(s.total);
    state.counters["logic_ms"] = perFrameMs(s.logic());
    state.counters["physics_ms"] = perFrameMs(s.physics);
    state.counters["ui_ms"] = perFrameMs(s.ui);
    state.counters["draw_ms"] = perFrameMs(s.draw);
    state.counters["upkeep_ms"] = perFrameMs(s.upkeep);
    state.counters["draw_calls"] = drawCalls / frames;
    state.counters["triangles"] = triangles / frames;
    state.counters["objects"] = objects / frames;
}
BENCHMARK(BM_FrameCost)->Unit(benchmark::kMillisecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
