// Resident memory of the game: once it is loaded and in play on map 1, and after 30 minutes of
// game time of the autopilot playing on from there (maps, deaths, returns, the garage, ads), on
// the null backends. Counters: resident megabytes after loading and after the 30 minutes (goal:
// under 150), the growth between them in per cent (goal: 5 or less), the same growth from the
// tenth minute on (every map played once by then: what the maps build at their first entry is
// in), the peak, and the bytes the allocator holds for the game at both ends.
#include <benchmark/benchmark.h>

#include "bench/support/game_driving.hpp"
#include "bench/support/process_memory.hpp"

namespace {

using namespace tb::bench;

constexpr double kPlayMinutes = 30;
// By then the autopilot has played every map once, so everything the game builds on first use
// has been built.
constexpr double kSettledMinutes = 10;

void BM_Memory(benchmark::State& state) {
    for (auto _ : state) {
        BenchGame game(BenchGame::shippedGame());
        if (!game.error().empty()) return state.SkipWithError(game.error().c_str());
        drive(game);
        if (!enterPlay(game)) return state.SkipWithError("the game never got into play");
        const double loaded = residentMegabytes();
        const double heapLoaded = heapInUseMegabytes();
        const double start = game.scene().clock().time();
        const auto playUntil = [&](double minutes) {
            while (game.scene().clock().time() < start + minutes * 60)
                game.frame();
        };
        playUntil(kSettledMinutes);
        const double settled = residentMegabytes();
        playUntil(kPlayMinutes);
        const double after = residentMegabytes();
        state.counters["loaded_mb"] = loaded;
        state.counters["after_mb"] = after;
        state.counters["growth_pct"] = (after - loaded) / loaded * 100.0;
        state.counters["settled_mb"] = settled;
        state.counters["settled_growth_pct"] = (after - settled) / settled * 100.0;
        state.counters["peak_mb"] = peakResidentMegabytes();
        state.counters["heap_loaded_mb"] = heapLoaded;
        state.counters["heap_after_mb"] = heapInUseMegabytes();
        state.counters["objects"] = static_cast<double>(game.scene().objectCount());
    }
}
BENCHMARK(BM_Memory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
