// Time from launch to the garage, headless: the game as `towerbreaker --headless --autopilot`
// starts it (components registered, services up, the scene and its templates loaded, generated
// assets built on first use), then frames until the garage is on screen, the autopilot leaving
// the start menu as a player taps through it. Each launch runs in a process of its own, forked
// before anything of the game ran, with a fresh save folder, so nothing is warm from the last
// one; the launch of the executable itself (process start, the dynamic linker, static set-up)
// is timed apart with `towerbreaker --help`. Counters: `seconds` from launch to the garage
// (goal: under 0.5), its `in_process` and `executable` parts, and frames to the garage.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "app/game_app.hpp"
#include "bench/support/game_driving.hpp"

extern char** environ;

namespace {

using namespace tb::bench;
using Clock = std::chrono::steady_clock;

constexpr int kFrameLimit = 60 * 60;

struct Launch {
    double seconds = -1;  // negative: the garage never came
    double frames = 0;
};

// In a child process: the game from construction to the garage.
Launch launchToGarage(const std::filesystem::path& dataDir) {
    tb::Options options;
    options.headless = true;
    options.autopilot = true;
    options.seed = 1;
    options.dataDir = dataDir;
    const auto start = Clock::now();
    tb::GameApp app(options);
    if (!app.startError().empty()) return {};
    const auto inGarage = [&] { return screenOf(app.scene()) == tb::autopilot::Screen::Garage; };
    for (int i = 0; i < kFrameLimit && !inGarage(); ++i)
        app.frame();
    if (!inGarage()) return {};
    return {std::chrono::duration<double>(Clock::now() - start).count(),
            static_cast<double>(app.framesRun())};
}

Launch inFreshProcess() {
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::random_device rd;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tb-bench-start-" + std::to_string(rd()) + std::to_string(rd()));
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const Launch l = launchToGarage(dir);
        const ssize_t written = write(fds[1], &l, sizeof l);
        _exit(written == sizeof l ? 0 : 1);
    }
    close(fds[1]);
    Launch l;
    if (child < 0 || read(fds[0], &l, sizeof l) != sizeof l) l = {};
    close(fds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return l;
}

double executableLaunch() {
    std::string program = TB_GAME_BINARY;
    std::string help = "--help";
    char* argv[] = {program.data(), help.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    double seconds = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    posix_spawn_file_actions_destroy(&actions);
    return seconds;
}

void BM_StartUp(benchmark::State& state) {
    double inProcess = 0, executable = 0, frames = 0;
    for (auto _ : state) {
        const Launch l = inFreshProcess();
        const double exe = executableLaunch();
        if (l.seconds < 0) return state.SkipWithError("the garage never came on screen");
        if (exe < 0) return state.SkipWithError("towerbreaker --help did not run");
        state.SetIterationTime(l.seconds + exe);
        inProcess += l.seconds;
        executable += exe;
        frames += l.frames;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["seconds"] = (inProcess + executable) / n;
    state.counters["in_process"] = inProcess / n;
    state.counters["executable"] = executable / n;
    state.counters["frames"] = frames / n;
}
BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
