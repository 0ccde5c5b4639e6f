// Many campaigns at once: `towerbreaker --headless --autopilot --seeds 1-J --jobs J`, each game
// in its own process, first with one job (one seed), then with one job per core of the machine.
// The machine is shared, so the figures are judged by CPU time: game seconds per CPU second with
// J jobs against one job (1.0 is linear; goal: 0.8 or more), and the total as J cores of their
// own would play it (goal: 1000x real time or more). The total per wall second, as the batch
// printed it, stands beside them with the load average when the batch began and the cores that
// left free. Counters: `cpu_total_x`, `total_x`, `cpu_scaling`, `jobs`, `free_cores`,
// `load_average`.
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

struct Batch {
    double wallX = 0;
    double cpuX = 0;
    bool ok = false;
};

// The numbers of the batch's last line: "... (Nx real time), CPU S s (Mx real time per CPU...".
Batch runBatch(int jobs) {
    const std::string command = "'" + std::string(TB_GAME_BINARY) +
                                "' --headless --autopilot --seeds 1-" + std::to_string(jobs) +
                                " --jobs " + std::to_string(jobs) + " 2>/dev/null";
    Batch b;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return b;
    std::string out;
    char buffer[4096];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, got);
    const int status = pclose(pipe);
    const std::size_t total = out.rfind("total: ");
    if (status != 0 || total == std::string::npos) return b;
    const std::string line = out.substr(total);
    const std::size_t wall = line.find("s wall (");
    const std::size_t cpu = line.find("CPU ");
    const std::size_t perCpu = cpu == std::string::npos ? cpu : line.find('(', cpu);
    if (wall == std::string::npos || perCpu == std::string::npos) return b;
    b.wallX = std::atof(line.c_str() + wall + 8);
    b.cpuX = std::atof(line.c_str() + perCpu + 1);
    b.ok = true;
    return b;
}

double loadAverage() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : 0;
}

void BM_SeedBatch(benchmark::State& state) {
    const int cores = static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
    Batch one, many;
    double load = 0;
    for (auto _ : state) {
        one = runBatch(1);
        load = loadAverage();
        many = runBatch(cores);
        if (!one.ok || !many.ok) return state.SkipWithError("the batch did not run to its end");
    }
    // Each job a core of its own: what the batch gives where nothing else runs.
    state.counters["cpu_total_x"] = many.cpuX * cores;
    state.counters["total_x"] = many.wallX;
    state.counters["one_job_x"] = one.wallX;
    state.counters["cpu_scaling"] = one.cpuX > 0 ? many.cpuX / one.cpuX : 0;
    state.counters["jobs"] = cores;
    state.counters["load_average"] = load;
    state.counters["free_cores"] = std::max(0.0, cores - load);
}
BENCHMARK(BM_SeedBatch)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
