/*
 * Plays a range of seeds, one child process per seed, with a limited number running at once. Each
 * child is this same program with its summary sent to a file in a temporary folder; when it ends,
 * finish() reads that file into an Outcome and the folder is removed. Outcomes wait in a map until
 * those of earlier seeds are printed, so the output follows seed order whatever order the games
 * end in.
 */
#include "app/batch/seed_batch.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace tb {
namespace {

namespace fs = std::filesystem;

// pid stays -1 until the game has been started, which is also how a failed start is told.
struct Game {
    std::uint64_t seed = 0;
    fs::path folder;
    pid_t pid = -1;
};

// The defaults describe a failed game; finish() sets ok and the campaign figures for a good one.
struct Outcome {
    std::string line;
    bool ok = false;
    bool complete = false;
    double gameSeconds = 0;
    double cpuSeconds = 0;
};

// The words the batch passes on to every game: all but its own flags.
std::vector<std::string> passedOn(std::span<const std::string_view> args) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view word = args[i];
        // --jobs=4 is one word, while in --jobs 4 the value is a word of its own and has to be
        // skipped too.
        const bool own = word.starts_with("--seeds") || word.starts_with("--jobs");
        if (own && word.find('=') == std::string_view::npos) ++i;  // and its value
        if (!own) words.emplace_back(word);
    }
    return words;
}

// mkdtemp replaces the XXXXXX in pattern's own buffer, so pattern holds the folder's name
// afterwards. On failure the path is empty and error is set.
fs::path freshFolder(std::uint64_t seed, std::string& error) {
    std::string pattern =
        (fs::temp_directory_path() / ("towerbreaker-seed-" + std::to_string(seed) + "-XXXXXX"))
            .string();
    if (!mkdtemp(pattern.data())) {
        error = "towerbreaker: no fresh data folder for seed " + std::to_string(seed) + ": " +
                std::strerror(errno);
        return {};
    }
    return pattern;
}

// The child: its summary goes to a file in its own folder, its log lines to our standard error.
pid_t start(const Game& game, const std::vector<std::string>& words, std::string& error) {
    std::vector<std::string> argv{"towerbreaker"};
    argv.insert(argv.end(), words.begin(), words.end());
    for (std::string w : {std::string("--seed"), std::to_string(game.seed),
                          std::string("--data-dir"), (game.folder / "data").string()})
        argv.push_back(std::move(w));
    // execv wants plain pointers ended by a null one. They point into argv's strings, so argv must
    // not change from here on.
    std::vector<char*> cargs;
    for (std::string& w : argv)
        cargs.push_back(w.data());
    cargs.push_back(nullptr);
    const std::string out = (game.folder / "summary.txt").string();
    const pid_t pid = fork();
    // The arguments were built before the fork, so the child has just system calls left to make.
    // It leaves through _exit, which skips the exit handlers and buffered output copied from the
    // parent; the 127 then shows up in the seed's line as its exit code.
    if (pid == 0) {
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) _exit(127);
        close(fd);
        execv("/proc/self/exe", cargs.data());
        _exit(127);
    }
    if (pid < 0) error = std::string("towerbreaker: cannot start a game: ") + std::strerror(errno);
    return pid;
}

// "  key: value" lines of the game's summary.
std::map<std::string, std::string> summaryFields(const fs::path& file) {
    std::map<std::string, std::string> fields;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("  ")) continue;
        // The key starts after the two spaces: "  deaths: 3" has its colon at index 8, giving the
        // key "deaths" and the value "3".
        const std::size_t colon = line.find(": ");
        if (colon != std::string::npos) fields[line.substr(2, colon - 2)] = line.substr(colon + 2);
    }
    return fields;
}

double cpuSeconds(const rusage& usage) {
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

Outcome finish(const Game& game, int status, const rusage& usage) {
    Outcome o;
    o.cpuSeconds = cpuSeconds(usage);
    const std::string seed = "seed " + std::to_string(game.seed) + ": ";
    std::map<std::string, std::string> f = summaryFields(game.folder / "summary.txt");
    const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Exit code 0 is not enough: without a simulated time in the summary the game counts as
    // failed. Its CPU time still goes into the total.
    if (!exited || !f.count("simulated time")) {
        o.line = seed + "failed (" +
                 (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                      : "exit code " + std::to_string(WEXITSTATUS(status))) +
                 ")";
        return o;
    }
    o.ok = true;
    o.complete = f["campaign complete"] == "yes";
    o.gameSeconds = std::atof(f["simulated time"].c_str());
    char cpu[64];
    std::snprintf(cpu, sizeof cpu, "CPU %.2f s (%.1fx real time)", o.cpuSeconds,
                  o.cpuSeconds > 0 ? o.gameSeconds / o.cpuSeconds : 0.0);
    o.line = seed + "campaign complete " + f["campaign complete"] + ", maps finished " +
             f["maps finished"] + ", towers destroyed " + f["towers destroyed"] + ", deaths " +
             f["deaths"] + ", money " + f["money"] + ", " + f["simulated time"] + ", wall " +
             f["wall time"] + ", " + cpu;
    return o;
}

}  // namespace

// options.seeds must be set, as it is read without a check. The result is 1 when a game failed or
// could not be started.
int runSeedBatch(std::span<const std::string_view> args, const Options& options) {
    const SeedRange range = *options.seeds;
    // hardware_concurrency may return 0 when the number is unknown, hence the floor of 1.
    const int jobs =
        options.jobs.value_or(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    const std::vector<std::string> words = passedOn(args);
    const auto wallStart = std::chrono::steady_clock::now();

    std::map<pid_t, Game> running;
    std::map<std::uint64_t, Outcome> done;
    std::uint64_t next = range.first, printed = range.first;
    bool stopped = false;
    std::string error;
    int failures = 0;
    double gameTotal = 0, cpuTotal = 0;
    int complete = 0;
    while (true) {
        // Fills the free places. A game that cannot be started ends the launching, but those
        // already running are still waited for and reported.
        while (!stopped && next <= range.last && static_cast<int>(running.size()) < jobs) {
            Game game{next, freshFolder(next, error)};
            if (!game.folder.empty()) game.pid = start(game, words, error);
            if (game.pid < 0) {
                std::fprintf(stderr, "%s\n", error.c_str());
                if (!game.folder.empty()) fs::remove_all(game.folder);
                stopped = true;
                break;
            }
            running.emplace(game.pid, game);
            if (next++ == range.last) break;
        }
        if (running.empty()) break;
        int status = 0;
        rusage usage{};
        // wait4 also gives the CPU use of the child it reaps, which finish() needs. A signal may
        // interrupt the wait, so EINTR just tries again.
        const pid_t pid = wait4(-1, &status, 0, &usage);
        if (pid < 0) {
            if (errno == EINTR) continue;
            break;
        }
        const auto it = running.find(pid);
        if (it == running.end()) continue;
        Outcome outcome = finish(it->second, status, usage);
        std::error_code ignored;
        fs::remove_all(it->second.folder, ignored);
        done.emplace(it->second.seed, std::move(outcome));
        running.erase(it);
        // Lines in seed order, each as soon as the ones before it are in.
        for (auto d = done.find(printed); d != done.end(); d = done.find(printed)) {
            std::printf("%s\n", d->second.line.c_str());
            std::fflush(stdout);
            failures += d->second.ok ? 0 : 1;
            complete += d->second.complete ? 1 : 0;
            gameTotal += d->second.gameSeconds;
            cpuTotal += d->second.cpuSeconds;
            done.erase(d);
            if (printed++ == range.last) break;
        }
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // printed has moved past the last seed shown, so this counts the games reported, not the range
    // asked for.
    const std::uint64_t games = printed - range.first;
    std::printf(
        "total: %llu games on %d jobs, %d campaigns complete, %d failed, %.2f s of game time in "
        "%.2f s wall (%.1fx real time), CPU %.2f s (%.1fx real time per CPU second)\n",
        static_cast<unsigned long long>(games), jobs, complete, failures, gameTotal, wall,
        wall > 0 ? gameTotal / wall : 0.0, cpuTotal, cpuTotal > 0 ? gameTotal / cpuTotal : 0.0);
    return failures == 0 && !stopped ? 0 : 1;
}

}  // namespace tb
