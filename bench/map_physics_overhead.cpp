// What the engine's physics costs over the physics library alone on map 1 in play: the terrain,
// scenery, walls, towers, the gate, the tank, shells and tower bullets as they come and go. The
// game runs as the app runs it headless while a player drives and fires; before each of the
// engine's physics steps a bare library world with the same bodies is brought to the same state
// (untimed), and the two step that state in turns, each going first every other step. Counters:
// milliseconds per step of each, `ratio`, engine over library (goal: 1.25 or less), and the
// ceiling the library's steps alone put on the headless simulation speed.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/support/game_driving.hpp"
#include "engine/physics/bullet_mirror.hpp"

namespace {

using namespace tb::bench;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;
constexpr int kWarmUpFrames = 120;

double timedStep(BulletMirror& mirror) {
    const auto start = Clock::now();
    mirror.step(kStep);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_MapPhysicsOverhead(benchmark::State& state) {
    BenchGame game(BenchGame::shippedGame());
    if (!game.error().empty()) return state.SkipWithError(game.error().c_str());
    drive(game);
    if (!enterPlay(game)) return state.SkipWithError("the game never got into play");
    for (int i = 0; i < kWarmUpFrames; ++i)
        game.frame();

    BulletMirror mirror(game.physics());
    double raw = 0, bodies = 0, colliders = 0;
    std::int64_t steps = 0;
    bool rawFirst = false;
    game.setPhysicsHooks(
        [&] {
            mirror.follow(game.scene());
            bodies += static_cast<double>(mirror.bodyCount());
            colliders += static_cast<double>(mirror.colliderCount());
            rawFirst = steps % 2 == 0;
            if (rawFirst) raw += timedStep(mirror);
        },
        [&] {
            if (!rawFirst) raw += timedStep(mirror);
            ++steps;
        });
    game.shares() = {};
    for (auto _ : state) {
        // A death or a finished map ends play; the next entry is not timed. Asking the screen
        // is slow itself, so it is asked once a second.
        if (game.framesRun() % 60 == 0 && !inPlay(game.scene())) {
            state.PauseTiming();
            enterPlay(game);
            state.ResumeTiming();
        }
        game.frame();
    }
    game.setPhysicsHooks({}, {});
    const double engine = game.shares().stepping;
    const double n = static_cast<double>(std::max<std::int64_t>(steps, 1));
    state.counters["engine_ms_per_step"] = engine / n * 1e3;
    state.counters["raw_ms_per_step"] = raw / n * 1e3;
    state.counters["ratio"] = raw > 0 ? engine / raw : 0;
    // Fifty steps a game second: the most times real time any game could run with these bodies
    // on this machine, were everything but the library's own steps free.
    state.counters["library_ceiling_x"] = raw > 0 ? 1.0 / (raw / n * 50.0) : 0;
    state.counters["bodies"] = bodies / n;
    state.counters["colliders"] = colliders / n;
}
BENCHMARK(BM_MapPhysicsOverhead)->Unit(benchmark::kMillisecond)->Iterations(6000);

}  // namespace

BENCHMARK_MAIN();
