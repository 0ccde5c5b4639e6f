// What the graphics setting buys where the GPU is slow: frames a second at the low level against
// high, on map 1 in play under the autopilot, drawn by the real OpenGL renderer offscreen at a
// phone's size (1688x780, a 844x390 screen at twice its pixel density). On a machine without a
// GPU that is the software driver, the slowest device the game meets. The two levels take turns
// in short rounds within one run. A frame is the whole of it: the game's step, the draw and the
// wait for the drawing to finish. The goal figure counts the CPU time of the whole process, the
// software driver's drawing threads included, since on a shared machine wall time measures the
// other work as much as ours; frames a second in wall time are given beside it.
// Goal: low draws at least 4 times the frames of high.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/support/game_driving.hpp"
#include "engine/render/gl_renderer.hpp"

namespace {

using namespace tb::bench;

constexpr tb::PixelSize kPhoneScreen{1688, 780};
constexpr int kWarmUpFrames = 60;
constexpr int kFramesPerRound = 20;

struct Level {
    tb::GraphicsQuality quality;
    double seconds = 0;
    double cpuSeconds = 0;
    int frames = 0;
    double triangles = 0;
    double framesPerSecond() const { return frames > 0 ? frames / seconds : 0.0; }
    double framesPerCpuSecond() const { return frames > 0 ? frames / cpuSeconds : 0.0; }
};

void BM_GraphicsLevels(benchmark::State& state) {
    tb::GlRenderer* gl = nullptr;
    std::string glError;
    BenchGame::Setup setup = BenchGame::shippedGame();
    setup.window = kPhoneScreen;
    setup.renderer = [&](tb::PixelSize size) -> std::unique_ptr<tb::Renderer> {
        auto made = tb::GlRenderer::createOffscreen(size);
        if (!made) {
            glError = made.error();
            return nullptr;
        }
        gl = made->get();
        return std::move(*made);
    };
    BenchGame game(setup);
    if (!gl) return state.SkipWithError(("no OpenGL context: " + glError).c_str());
    if (!game.error().empty()) return state.SkipWithError(game.error().c_str());
    // Getting into play is not measured: it is drawn on a postage stamp to be quick.
    const auto reachPlay = [&] {
        gl->resize({211, 98});
        const bool reached = enterPlay(game);
        gl->resize(kPhoneScreen);
        return reached;
    };
    drive(game);
    if (!reachPlay()) return state.SkipWithError("the game never got into play");

    Level levels[] = {{tb::GraphicsQuality::High}, {tb::GraphicsQuality::Low}};
    for (auto _ : state) {
        for (Level& level : levels) {
            state.PauseTiming();
            if (!inPlay(game.scene())) reachPlay();
            gl->setGraphicsQuality(level.quality);
            // The first frames after a change size the targets again; they are not counted.
            for (int i = 0; i < (level.frames == 0 ? kWarmUpFrames : 2); ++i)
                game.frame();
            gl->waitForFrames();
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = processCpuSeconds();
            for (int i = 0; i < kFramesPerRound; ++i) {
                game.frame();
                gl->waitForFrames();
                level.triangles += static_cast<double>(gl->stats().triangles);
            }
            level.cpuSeconds += processCpuSeconds() - cpuStart;
            level.seconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            level.frames += kFramesPerRound;
        }
    }
    const Level& high = levels[0];
    const Level& low = levels[1];
    state.counters["high_fps"] = high.framesPerSecond();
    state.counters["low_fps"] = low.framesPerSecond();
    state.counters["high_cpu_ms"] = 1e3 / high.framesPerCpuSecond();
    state.counters["low_cpu_ms"] = 1e3 / low.framesPerCpuSecond();
    state.counters["wall_low_over_high"] = low.framesPerSecond() / high.framesPerSecond();
    state.counters["high_triangles"] = high.triangles / high.frames;
    state.counters["low_triangles"] = low.triangles / low.frames;
    state.counters["low_over_high"] = low.framesPerCpuSecond() / high.framesPerCpuSecond();
    state.SetLabel(gl->contextDescription());
}
BENCHMARK(BM_GraphicsLevels)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
