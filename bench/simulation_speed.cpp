// How much faster than real time the game runs headless: the whole campaign played by the
// autopilot on the null backends (silent audio; the null renderer planning every draw, and
// again with no renderer at all, as `towerbreaker --headless` runs), at the fixed frame step of
// 1/60 s, from the first frame until the campaign is complete (half an hour of game time at
// most). Game seconds are counted per CPU second of the game's thread, since the machine is
// shared; the autopilot's share (its look at the screen and its plans) is timed apart from the
// game's, and so is its longest single step, which must fit a frame.
//
// The same run plays the campaign once more with a bare physics-library world following the
// engine's (engine/physics/bullet_mirror.hpp): the library's own steps for the campaign's bodies
// give the ceiling no game could pass on this machine, and the headless figure is reported as a
// share of it. Counters: `times_real_time` (game seconds per CPU second), `game_x` without the
// autopilot, `autopilot_pct`, `longest_pilot_ms`, `ceiling_x`, `ceiling_pct`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "app/autopilot/autopilot.hpp"
#include "app/autopilot/campaign_watch.hpp"
#include "bench/support/game_driving.hpp"
#include "engine/physics/bullet_mirror.hpp"

namespace {

using namespace tb::bench;
using Clock = std::chrono::steady_clock;

constexpr double kLongestSeconds = 1800.0;
constexpr float kPhysicsStep = 0.02f;

struct Campaign {
    double gameSeconds = 0;
    double cpu = 0;           // the game's thread, autopilot included
    double pilotCpu = 0;      // the autopilot alone
    double longestPilot = 0;  // CPU seconds of its longest step
    double longestPilotWall = 0;
    double rawSteps = 0;  // the bare library's steps, when it follows
    std::int64_t steps = 0;
    bool complete = false;
};

// Plays the campaign from the first frame; with `mirror`, a bare library world follows and its
// steps are timed (the following itself is not counted anywhere).
Campaign playCampaign(bool drawing, bool mirror, std::string& error) {
    Campaign c;
    BenchGame::Setup setup = BenchGame::shippedGame();
    setup.drawing = drawing;
    BenchGame game(setup);
    error = game.error();
    if (!error.empty()) return c;
    auto pilot = std::make_shared<tb::autopilot::Autopilot>();
    game.setDriver([&c, pilot](BenchGame& g) {
        const auto wall = Clock::now();
        const double cpu = threadCpuSeconds();
        pilot->drive(g.scene(), g.input());
        const double took = threadCpuSeconds() - cpu;
        c.pilotCpu += took;
        c.longestPilot = std::max(c.longestPilot, took);
        c.longestPilotWall = std::max(c.longestPilotWall,
                                      std::chrono::duration<double>(Clock::now() - wall).count());
    });
    std::unique_ptr<BulletMirror> bare;
    double hookCpu = 0;
    if (mirror) {
        bare = std::make_unique<BulletMirror>(game.physics());
        game.setPhysicsHooks(
            [&] {
                const double cpu = threadCpuSeconds();
                bare->follow(game.scene());
                const double start = threadCpuSeconds();
                bare->step(kPhysicsStep);
                c.rawSteps += threadCpuSeconds() - start;
                ++c.steps;
                hookCpu += threadCpuSeconds() - cpu;
            },
            {});
    }
    tb::autopilot::CampaignWatch watch;
    const tb::Clock& clock = game.scene().clock();
    const double cpuStart = threadCpuSeconds();
    while (!watch.complete() && clock.time() < kLongestSeconds) {
        game.frame();
        watch.observe(game.scene(), game.framesRun());
    }
    c.cpu = threadCpuSeconds() - cpuStart - hookCpu;
    c.gameSeconds = clock.time();
    c.complete = watch.complete();
    game.setPhysicsHooks({}, {});
    return c;
}

void BM_SimulationSpeed(benchmark::State& state) {
    const bool drawing = state.range(0) != 0;
    Campaign played, ceiling;
    std::string error;
    for (auto _ : state) {
        played = playCampaign(drawing, false, error);
        if (!error.empty()) return state.SkipWithError(error.c_str());
        if (!played.complete)
            return state.SkipWithError("the autopilot did not finish the campaign");
        state.SetIterationTime(played.cpu);
        if (!drawing) ceiling = playCampaign(false, true, error);
    }
    const double game = played.cpu - played.pilotCpu;
    state.counters["times_real_time"] = played.gameSeconds / played.cpu;
    state.counters["game_x"] = played.gameSeconds / game;
    state.counters["autopilot_pct"] = 100.0 * played.pilotCpu / played.cpu;
    state.counters["autopilot_ms_per_s"] = 1e3 * played.pilotCpu / played.gameSeconds;
    state.counters["game_ms_per_s"] = 1e3 * game / played.gameSeconds;
    state.counters["longest_pilot_ms"] = played.longestPilot * 1e3;
    state.counters["longest_pilot_wall_ms"] = played.longestPilotWall * 1e3;
    state.counters["game_seconds"] = played.gameSeconds;
    if (ceiling.steps > 0) {
        // Fifty library steps a game second, and nothing else.
        const double x = 1.0 / (ceiling.rawSteps / static_cast<double>(ceiling.steps) * 50.0);
        state.counters["ceiling_x"] = x;
        state.counters["ceiling_pct"] = 100.0 * state.counters["times_real_time"] / x;
    }
}
BENCHMARK(BM_SimulationSpeed)
    ->ArgName("drawing")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
