// How much faster than real time the game runs headless: map 1 played by the autopilot on the
// null backends (silent recorded audio, the null renderer planning every draw; and again with no
// renderer at all, as `towerbreaker --headless` runs), at the fixed frame step of 1/60 s, as
// fast as the machine allows, the autopilot's own thinking included. The clock runs from the first
// frame in play on map 1 until map 1 is finished, or ten minutes of game time at most; deaths,
// returns and entries on the way count as they come. Counters: `times_real_time`, game seconds per
// wall second (goal: 1000 or more), the game seconds and frames that took.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/support/game_driving.hpp"
#include "game/flow/userdata.hpp"

namespace {

using namespace tb::bench;
using Clock = std::chrono::steady_clock;

constexpr double kLongestSeconds = 600.0;

void BM_SimulationSpeed(benchmark::State& state) {
    double game = 0, wall = 0, frames = 0;
    for (auto _ : state) {
        BenchGame::Setup setup = BenchGame::shippedGame();
        setup.drawing = state.range(0) != 0;
        BenchGame bench(setup);
        if (!bench.error().empty()) return state.SkipWithError(bench.error().c_str());
        drive(bench);
        if (!enterPlay(bench)) return state.SkipWithError("the game never got into play");
        tb::autopilot::GameView view;
        view.refresh(bench.scene());
        const game::userdata& profile = *view.profile();
        const int map = profile.level;
        const tb::Clock& clock = bench.scene().clock();
        const double gameStart = clock.time();
        const std::uint64_t framesStart = bench.framesRun();
        const auto wallStart = Clock::now();
        while (profile.level == map && clock.time() - gameStart < kLongestSeconds)
            bench.frame();
        const double seconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
        state.SetIterationTime(seconds);
        wall += seconds;
        game += clock.time() - gameStart;
        frames += static_cast<double>(bench.framesRun() - framesStart);
    }
    state.counters["times_real_time"] = wall > 0 ? game / wall : 0;
    state.counters["game_seconds"] = game / static_cast<double>(state.iterations());
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SimulationSpeed)
    ->ArgName("drawing")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
