// Whether a flood of pointers costs in proportion to its events: a damaged or hostile replay
// can press hundreds of thousands of pointers in one frame. In the shipped game's garage, one
// frame presses N pointers (ids in shuffled order, at scattered places, so many land on the
// UI's buttons and are held by it) and the next frame cancels them all, fed through the input
// pump and routed by the UI as the app does. Counters: the cost per event in nanoseconds at
// 2,000, 20,000 and 200,000 pointers (the best of the rounds), and the ratio of the cost at
// 200,000 to that at 2,000 (goal: 2 or less; it grew with N before).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/support/bench_game.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

using namespace tb::bench;

constexpr int kPointerCounts[] = {2000, 20000, 200000};

// Seconds to press `count` pointers in one frame and cancel them in the next.
double flood(BenchGame& game, int count, std::mt19937& rng, tb::FrameNumber& frame) {
    std::vector<int> ids(static_cast<std::size_t>(count));
    std::iota(ids.begin(), ids.end(), 0);
    std::shuffle(ids.begin(), ids.end(), rng);
    std::uniform_real_distribution<float> x(0.0f, 1280.0f), y(0.0f, 720.0f);
    std::vector<tb::Vec2> at;
    for (int i = 0; i < count; ++i)
        at.emplace_back(x(rng), y(rng));

    tb::InputPump& pump = game.input();
    tb::UiSystem& ui = *game.scene().system<tb::UiSystem>();
    const auto start = std::chrono::steady_clock::now();
    pump.beginFrame(frame++);
    for (int i = 0; i < count; ++i)
        pump.feed(tb::PointerEvent{ids[static_cast<std::size_t>(i)], tb::PointerPhase::Press,
                                   at[static_cast<std::size_t>(i)]});
    ui.handlePointers(pump.state().pointerEvents());
    // Cancelled, not released: no button is clicked and the garage stays as it is.
    pump.beginFrame(frame++);
    for (const int id : ids)
        pump.feed(tb::PointerEvent{id, tb::PointerPhase::Cancel});
    ui.handlePointers(pump.state().pointerEvents());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PointerFlood(benchmark::State& state) {
    BenchGame game(BenchGame::shippedGame());
    if (!game.error().empty()) return state.SkipWithError(game.error().c_str());
    for (int i = 0; i < 30; ++i)
        game.frame();
    std::mt19937 rng(7);
    tb::FrameNumber frame = 1000;
    std::vector<double> best(std::size(kPointerCounts), std::numeric_limits<double>::max());
    for (auto _ : state) {
        for (std::size_t n = 0; n < std::size(kPointerCounts); ++n)
            best[n] = std::min(best[n], flood(game, kPointerCounts[n], rng, frame));
    }
    for (std::size_t n = 0; n < std::size(kPointerCounts); ++n)
        state.counters["ns_per_event_" + std::to_string(kPointerCounts[n])] =
            best[n] * 1e9 / (2.0 * kPointerCounts[n]);
    state.counters["ratio"] = (best.back() / kPointerCounts[std::size(kPointerCounts) - 1]) /
                              (best[0] / kPointerCounts[0]);
}
BENCHMARK(BM_PointerFlood)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
