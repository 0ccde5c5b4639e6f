// Cost of one frame of the engine core over 10,000 objects with a trivial component.
#include <benchmark/benchmark.h>

#include "engine/core/scene.hpp"

namespace {

class Spinner : public tb::ComponentOf<Spinner> {
public:
    void frameTick(float dt) override { angle += 90.0f * dt; }
    float angle = 0;
};

void BM_FrameOverObjects(benchmark::State& state) {
    tb::Scene scene;
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        scene.createObject("o").addComponent<Spinner>();
    // One step runs before the timed loop, so work done only on the first step is not measured.
    scene.step(1.0 / 60.0);
    for (auto _ : state)
        scene.step(1.0 / 60.0);
    state.counters["objects"] = n;
    // The rate multiplies n by the iterations and divides by the time; inverting it gives seconds
    // per object. For example, 10,000 objects at 50 microseconds a step give 5 nanoseconds each.
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOverObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
