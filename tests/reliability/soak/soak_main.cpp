// A long session of the headless game, for the sanitizer build: runs the game as towerbreaker
// would, reports resident memory and the scene's object count every game minute, and checks
// that neither keeps growing once the game has warmed up (memory: its typical level in the last
// third of the session against the one after the warm-up).
//
//   soak_run SECONDS [towerbreaker flags]      e.g. soak_run 1800 --autopilot --seed 3
//
// The autopilot ends its run when it has finished the campaign; the session then goes on in
// the same process with a new launch on a fresh save, until SECONDS of game time have been
// played, so repeated launches are measured too. Exit code 0 when memory stayed within 5 % of
// its size after the warm-up and the object count stayed bounded; 1 otherwise; 2 when the game
// could not start.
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
// The object count swings with play (a map copy, a volley of shells) but may not climb: the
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
    double time;  // game time since the session began, over every launch
    std::size_t resident;
    std::size_t objects;
};

class Session {
public:
    Session(double seconds, std::vector<std::string> flags)
        : seconds_(seconds), flags_(std::move(flags)) {}

    // Plays launch after launch until the game time is played; false when a launch failed.
    bool play() {
        while (played_ + 1e-6 < seconds_) {
            if (!launch()) return false;
        }
        return true;
    }

    const std::vector<Sample>& samples() const { return samples_; }
    double played() const { return played_; }
    unsigned long long frames() const { return frames_; }
    int launches() const { return launches_; }

private:
    bool launch() {
        const fs::path data = fs::temp_directory_path() / ("tb-soak-" + std::to_string(getpid()) +
                                                           "-" + std::to_string(++launches_));
        const std::string remaining = std::to_string(seconds_ - played_);
        const std::string dataText = data.string();
        std::vector<std::string_view> args = {"--headless", "--seconds", remaining, "--data-dir",
                                              dataText};
        for (const std::string& flag : flags_)
            args.push_back(flag);
        const tb::CommandLine cl = tb::parseCommandLine(args);
        if (!cl.ok()) {
            std::fprintf(stderr, "%s\n", cl.error.c_str());
            return false;
        }
        bool started = false;
        {
            tb::GameApp app(cl.options);
            started = app.startError().empty();
            if (!started) std::fprintf(stderr, "%s\n", app.startError().c_str());
            if (started) run(app);
        }
        std::error_code ignored;
        fs::remove_all(data, ignored);
        return started;
    }

    void run(tb::GameApp& app) {
        const auto now = [&] { return played_ + app.scene().clock().unscaledTime(); };
        app.frame();
        if (samples_.empty()) sample(app, now());
        while (app.frame()) {
            if (now() + 1e-6 >= nextReport_) {
                sample(app, now());
                nextReport_ += kReportEvery;
            }
        }
        app.quit();
        const bool complete = app.campaign() && app.campaign()->complete();
        played_ = now();
        frames_ += app.framesRun();
        std::printf("soak: launch %d ended at %.0f s%s\n", launches_, played_,
                    complete ? ", its campaign complete" : "");
        if (played_ + 1e-6 >= seconds_) sample(app, played_);
    }

    void sample(tb::GameApp& app, double time) {
        const tb::Scene& scene = app.scene();
        samples_.push_back({time, residentBytes(), scene.objectCount()});
        std::printf("soak: %6.0f s  resident %7.1f MiB  objects %5zu  (%s)\n", time,
                    mebibytes(samples_.back().resident), samples_.back().objects,
                    mostNumerous(scene).c_str());
        std::fflush(stdout);
    }

    double seconds_;
    std::vector<std::string> flags_;
    std::vector<Sample> samples_;
    double played_ = 0.0;
    double nextReport_ = kReportEvery;
    unsigned long long frames_ = 0;
    int launches_ = 0;
};

// Whether memory and objects stayed bounded; prints the figures.
bool judge(const Session& session) {
    const std::vector<Sample>& samples = session.samples();
    const double end = samples.back().time;
    // Memory swings as launches come and go (under the sanitizers by tens of megabytes); what
    // a leak shows is a level that keeps rising, so the typical level right after the warm-up
    // is set against the typical level of the last third.
    const auto medianResident = [&](double from, double to) {
        std::vector<std::size_t> levels;
        for (const Sample& s : samples)
            if (s.time + 1e-6 >= from && s.time <= to + 1e-6) levels.push_back(s.resident);
        std::sort(levels.begin(), levels.end());
        return levels.empty() ? std::size_t{0} : levels[levels.size() / 2];
    };
    const std::size_t early = medianResident(kWarmUp, kWarmUp + (end - kWarmUp) / 3);
    const std::size_t late = medianResident(end - (end - kWarmUp) / 3, end);
    std::size_t peak = 0;
    for (const Sample& s : samples)
        if (s.time + 1e-6 >= kWarmUp) peak = std::max(peak, s.resident);
    const double growth = static_cast<double>(late) / static_cast<double>(early) - 1.0;
    const auto peakObjects = [&](double from, double to) {
        std::size_t most = 0;
        for (const Sample& s : samples)
            if (s.time >= from && s.time <= to) most = std::max(most, s.objects);
        return most;
    };
    const std::size_t middle = peakObjects(end / 3, 2 * end / 3);
    const std::size_t last = peakObjects(2 * end / 3, end);
    std::printf("soak: %.0f s of game time in %llu frames, %d launches\n", session.played(),
                session.frames(), session.launches());
    std::printf(
        "soak: resident memory %.1f MiB at the start, %.1f MiB at the end; typical "
        "%.1f MiB after the warm-up and %.1f MiB in the last third (%+.1f %%), peak "
        "%.1f MiB\n",
        mebibytes(samples.front().resident), mebibytes(samples.back().resident), mebibytes(early),
        mebibytes(late), 100.0 * growth, mebibytes(peak));
    std::printf(
        "soak: objects %zu at the start, %zu at the end; peak %zu in the middle third, "
        "%zu in the last\n",
        samples.front().objects, samples.back().objects, middle, last);
    bool bounded = true;
    if (growth > kAllowedMemoryGrowth) {
        std::printf("soak: PROBLEM: memory grew by more than %.0f %%\n",
                    100.0 * kAllowedMemoryGrowth);
        bounded = false;
    }
    if (static_cast<double>(last) >
        static_cast<double>(middle) * (1.0 + kAllowedObjectGrowth) + kObjectSlack) {
        std::printf("soak: PROBLEM: the object count keeps climbing\n");
        bounded = false;
    }
    return bounded;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0.0;
    if (seconds <= kWarmUp) {
        std::fprintf(stderr, "usage: soak_run SECONDS (more than %.0f) [towerbreaker flags]\n",
                     kWarmUp);
        return 2;
    }
    Session session(seconds, std::vector<std::string>(argv + 2, argv + argc));
    if (!session.play()) return 2;
    const bool bounded = judge(session);
    std::printf("soak: %s\n", bounded ? "passed" : "FAILED");
    return bounded ? 0 : 1;
}
