// What one frame of play costs on a full map: the game as the app runs it headless, with the
// null renderer planning every draw as the OpenGL one would, on map 1, stepped frame by frame while
// the autopilot plays (its own thinking is not counted). Counters, per frame: the CPU time
// against the 16.7 ms budget of 60 frames per second (goal: 10 % or less), the shares of the
// frame's wall time (logic, physics, UI, draw submission, end-of-frame upkeep), draw calls
// (goal: 150 or fewer) and triangles.
//
// The browser's logic and physics compare with a second figure: the same span of map 1's play
// by game time, cut by the scene's own step times as the browser's probe reads them, once with
// frames back to back and once with every frame starting with the caches emptied, as the page's
// frames start.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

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

// Game seconds from the start of play on map 1: the span tests/web/measure.mjs measures in the
// browser. A frame's cost differs much between the drive to the first towers and the fight at
// them, so the two sides compare over the same part of the play.
constexpr double kSpanStart = 5;
constexpr double kSpanEnd = 40;

// Runs frames until the game's clock reaches `time`; false when play ended before.
bool playUntil(BenchGame& game, double time) {
    while (game.scene().clock().time() < time) {
        if (game.framesRun() % 60 == 0 && !inPlay(game.scene())) return false;
        game.frame();
    }
    return true;
}

// Walks a buffer larger than a desktop's last-level cache, leaving the caches as the page's
// frames find them: each runs after WebGL submission, the driver and an idle wait.
void emptyCaches() {
    static std::vector<unsigned char> buffer(std::size_t{64} << 20);
    for (std::size_t i = 0; i < buffer.size(); i += 64)
        buffer[i] = static_cast<unsigned char>(buffer[i] + 1);
    benchmark::DoNotOptimize(buffer.data());
}

struct SpanCost {
    double logic = 0, physics = 0, gameSeconds = 0;
};

// Plays the span, adding its step times to `cost`; the reason when it could not.
std::string playSpan(SpanCost& cost, bool coldFrames) {
    BenchGame game(BenchGame::shippedGame());
    if (!game.error().empty()) return game.error();
    drive(game);
    if (!enterPlay(game)) return "the game never got into play";
    const double start = game.scene().clock().time();
    if (!playUntil(game, start + kSpanStart)) return "play ended before the span began";
    game.scene().keepStepTimes(true);
    const double from = game.scene().clock().time();
    while (game.scene().clock().time() < start + kSpanEnd) {
        if (game.framesRun() % 60 == 0 && !inPlay(game.scene()))
            return "play ended within the span";
        if (coldFrames) emptyCaches();
        game.frame();
        cost.logic += game.scene().lastTicksSeconds();
        cost.physics += game.scene().lastSystemSeconds<tb::PhysicsWorld>();
    }
    cost.gameSeconds += game.scene().clock().time() - from;
    return {};
}

// Frames back to back (the caches warm), then frames that each start with them emptied.
void BM_MapOneSpan(benchmark::State& state) {
    SpanCost warm, cold;
    for (auto _ : state) {
        for (auto [cost, coldFrames] : {std::pair{&warm, false}, std::pair{&cold, true}})
            if (const std::string problem = playSpan(*cost, coldFrames); !problem.empty())
                return state.SkipWithError(problem.c_str());
    }
    for (const auto& [cost, prefix] : {std::pair{&warm, ""}, std::pair{&cold, "cold_"}}) {
        const double sixtieths = cost->gameSeconds * 60.0;
        state.counters[std::string(prefix) + "logic_per_sixtieth_ms"] =
            cost->logic / sixtieths * 1e3;
        state.counters[std::string(prefix) + "physics_per_sixtieth_ms"] =
            cost->physics / sixtieths * 1e3;
    }
    state.counters["span_s"] = warm.gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MapOneSpan)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
