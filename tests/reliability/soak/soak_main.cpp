// A long session of the headless game, for the sanitizer build: runs the game as towerbreaker
// would, reports resident memory and the scene's object count every simulated minute, and
// checks that neither keeps growing once the game has warmed up.
//
//   soak_run SECONDS [towerbreaker flags]      e.g. soak_run 1800 --autopilot --seed 3
//
// Exit code 0 when memory stayed within 5 % of its size after the warm-up and the object count
// stayed bounded; 1 otherwise; 2 when the game could not start.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_app.hpp"
#include "engine/core/scene_object.hpp"

namespace {
namespace fs = std::filesystem;

constexpr double kReportEvery = 60.0;
// Caches, pools and the first map copies settle within this much game time.
constexpr double kWarmUp = 120.0;
constexpr double kAllowedMemoryGrowth = 0.05;
// The object count may swing with play (a map copy, a volley of shells) but not climb: the
// peak of the last third may not pass the peak of the middle third by more than this.
constexpr double kAllowedObjectGrowth = 0.2;
constexpr std::size_t kObjectSlack = 20;

std::size_t residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

double mebibytes(std::size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The most numerous object names, which show what would be piling up.
std::string mostNumerous(const tb::Scene& scene, std::size_t shown = 4) {
    std::map<std::string, int> byName;
    for (const tb::SceneObject* o : scene.ordered())
        ++byName[o->name()];
    std::vector<std::pair<int, std::string>> counts;
    for (const auto& [name, n] : byName)
        counts.push_back({n, name});
    std::sort(counts.rbegin(), counts.rend());
    std::string text;
    for (std::size_t i = 0; i < counts.size() && i < shown; ++i)
        text += (i ? ", " : "") + counts[i].second + " " + std::to_string(counts[i].first);
    return text;
}

struct Sample {
    double time;
    std::size_t resident;
    std::size_t objects;
};

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0.0;
    if (seconds <= kWarmUp) {
        std::fprintf(stderr, "usage: soak_run SECONDS (more than %.0f) [towerbreaker flags]\n",
                     kWarmUp);
        return 2;
    }
    const fs::path data = fs::temp_directory_path() / ("tb-soak-" + std::to_string(getpid()));
    const std::string secondsText = std::to_string(seconds);
    const std::string dataText = data.string();
    std::vector<std::string_view> args = {"--headless", "--seconds", secondsText, "--data-dir",
                                          dataText};
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    const tb::CommandLine cl = tb::parseCommandLine(args);
    if (!cl.ok()) {
        std::fprintf(stderr, "%s\n", cl.error.c_str());
        return 2;
    }

    int verdict = 0;
    {
        tb::GameApp app(cl.options);
        if (!app.startError().empty()) {
            std::fprintf(stderr, "%s\n", app.startError().c_str());
            return 2;
        }
        std::vector<Sample> samples;
        const auto sample = [&] {
            const tb::Scene& scene = app.scene();
            samples.push_back({scene.clock().unscaledTime(), residentBytes(), scene.objectCount()});
            std::printf("soak: %6.0f s  resident %7.1f MiB  objects %5zu  (%s)\n",
                        samples.back().time, mebibytes(samples.back().resident),
                        samples.back().objects, mostNumerous(scene).c_str());
            std::fflush(stdout);
        };
        app.frame();
        sample();
        double nextReport = kReportEvery;
        while (app.frame()) {
            if (app.scene().clock().unscaledTime() + 1e-6 >= nextReport) {
                sample();
                nextReport += kReportEvery;
            }
        }
        app.quit();
        sample();

        const auto warmed = std::find_if(samples.begin(), samples.end(),
                                         [](const Sample& s) { return s.time + 1e-6 >= kWarmUp; });
        const std::size_t base = warmed->resident;
        const std::size_t peak =
            std::max_element(warmed, samples.end(), [](const Sample& a, const Sample& b) {
                return a.resident < b.resident;
            })->resident;
        const double growth = static_cast<double>(peak) / static_cast<double>(base) - 1.0;
        const auto peakObjects = [&](double from, double to) {
            std::size_t most = 0;
            for (const Sample& s : samples)
                if (s.time >= from && s.time <= to) most = std::max(most, s.objects);
            return most;
        };
        const double end = samples.back().time;
        const std::size_t middle = peakObjects(end / 3, 2 * end / 3);
        const std::size_t last = peakObjects(2 * end / 3, end);
        std::printf("soak: %.0f s of game time in %llu frames\n",
                    app.scene().clock().unscaledTime(),
                    static_cast<unsigned long long>(app.framesRun()));
        std::printf(
            "soak: resident memory %.1f MiB at the start, %.1f MiB after the warm-up, "
            "%.1f MiB at the end, peak after the warm-up %+.1f %%\n",
            mebibytes(samples.front().resident), mebibytes(base),
            mebibytes(samples.back().resident), 100.0 * growth);
        std::printf(
            "soak: objects %zu at the start, %zu at the end; peak %zu in the middle "
            "third, %zu in the last\n",
            samples.front().objects, samples.back().objects, middle, last);
        if (growth > kAllowedMemoryGrowth) {
            std::printf("soak: PROBLEM: memory grew by more than %.0f %%\n",
                        100.0 * kAllowedMemoryGrowth);
            verdict = 1;
        }
        if (static_cast<double>(last) >
            static_cast<double>(middle) * (1.0 + kAllowedObjectGrowth) + kObjectSlack) {
            std::printf("soak: PROBLEM: the object count keeps climbing\n");
            verdict = 1;
        }
    }
    std::error_code ignored;
    fs::remove_all(data, ignored);
    std::printf("soak: %s\n", verdict == 0 ? "passed" : "FAILED");
    return verdict;
}
