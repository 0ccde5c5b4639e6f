#pragma once
// The game's start-up as named steps run in order. The browser runs as many as fit in a few
// milliseconds of each animation frame, so the page draws its loading bar between them instead
// of freezing for the whole start-up; the desktop and headless runs drive the same steps to
// their end at once. A step may take several calls (one object or one part of a file at a
// time); a failing step ends the start-up with its message.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/result.hpp"

namespace tb {

class StartUp {
public:
    // What one call of a step left: it is finished, or it has more to do on a later call.
    enum class Step { Done, More };
    using Work = std::function<Result<Step>()>;
    using Seconds = std::chrono::duration<double>;

    // How long a step took, over all its calls, and its longest call: a call longer than a
    // frame's budget is a long task for the browser.
    struct StepTime {
        std::string name;
        int calls = 0;
        double seconds = 0;
        double longestCall = 0;
    };

    // `weight` is the step's share of the loading bar against the others'.
    void add(std::string name, Work work, double weight = 1.0);
    // Runs steps until `budget` has passed, calling at least one step once. True once the
    // start-up has finished or failed.
    bool run(Seconds budget);
    void runToEnd();

    bool finished() const { return failed() || next_ == steps_.size(); }
    bool failed() const { return !error_.empty(); }
    // Why the start-up failed; empty while it has not.
    const std::string& error() const { return error_; }
    // The share of the loading bar done, 0 to 1: the weights of the finished steps.
    double progress() const;
    const std::vector<StepTime>& times() const { return times_; }
    // One line per step: its time and its longest call, in milliseconds.
    std::string timesReport() const;

private:
    struct Entry {
        Work work;
        double weight;
    };
    // One call of the next step.
    void callNext();

    std::vector<Entry> steps_;
    std::vector<StepTime> times_;
    std::size_t next_ = 0;
    double weightDone_ = 0;
    double weightAll_ = 0;
    std::string error_;
};

}  // namespace tb
