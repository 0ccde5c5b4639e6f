/*
 * Runs queued steps strictly in order and times each call. add() fills two parallel lists, the
 * work and its times, and callNext() reads both at one shared index. run() and runToEnd() differ
 * only in when they stop calling it; an error or an index past the last step ends both.
 */
#include "app/start_up.hpp"

#include <algorithm>
#include <cstdio>

namespace tb {

void StartUp::add(std::string name, Work work, double weight) {
    steps_.push_back({std::move(work), weight});
    times_.push_back({std::move(name)});
    weightAll_ += weight;
}

bool StartUp::run(Seconds budget) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // The clock is read after a call, so a zero budget still runs one, and a long call overruns
    // the budget.
    do {
        if (finished()) break;
        callNext();
    } while (Clock::now() - start < budget);
    return finished();
}

void StartUp::runToEnd() {
    while (!finished())
        callNext();
}

void StartUp::callNext() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Result<Step> outcome = steps_[next_].work();
    const double seconds = Seconds(Clock::now() - start).count();
    StepTime& time = times_[next_];
    ++time.calls;
    time.seconds += seconds;
    time.longestCall = std::max(time.longestCall, seconds);
    if (!outcome) {
        error_ = outcome.error();
        // A failure that says nothing still has to stop the run with a word of why.
        if (error_.empty()) error_ = "towerbreaker: the start-up failed at " + time.name;
        // The index stays on the failed step; the error alone makes finished() true and stops the
        // loops.
        return;
    }
    if (*outcome == Step::More) return;
    weightDone_ += steps_[next_].weight;
    // What a step held is let go once it is done.
    steps_[next_].work = nullptr;
    ++next_;
}

double StartUp::progress() const {
    if (weightAll_ <= 0) return 1.0;
    // With weights 1, 2 and 1 and the first two steps done, this is 3 / 4 = 0.75.
    return std::clamp(weightDone_ / weightAll_, 0.0, 1.0);
}

std::string StartUp::timesReport() const {
    std::string report;
    for (const StepTime& time : times_) {
        char line[160];
        std::snprintf(line, sizeof line, "%-28s %8.2f ms in %3d calls, longest %7.2f ms\n",
                      time.name.c_str(), time.seconds * 1e3, time.calls, time.longestCall * 1e3);
        report += line;
    }
    return report;
}

}  // namespace tb
