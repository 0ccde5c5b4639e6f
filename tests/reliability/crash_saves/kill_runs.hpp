#pragma once
// The crash harness's runs of a saver: killed at random moments again and again, each time
// followed by a look at the store; and left to save into a read-only folder or onto a full disk.
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "tests/reliability/crash_saves/child_process.hpp"
#include "tests/reliability/crash_saves/savers.hpp"

namespace reliability {

// Each saver is killed only after its run's first save; some kills must fall inside a save.
// Every problem found, each printed as it is found.
class Findings {
public:
    void problem(const std::string& what) {
        std::printf("crash-saves: PROBLEM: %s\n", what.c_str());
        ++problems_;
    }
    int problems() const { return problems_; }

private:
    int problems_ = 0;
};

struct KillFigures {
    int kills = 0;
    int duringASave = 0;  // the store's journal was still there: the save was cut short
    int aimed = 0;        // kills aimed at a save as it began
    int aimedDuringASave = 0;
    int lastReported = 0;   // the store held the last save the saver had reported
    int underWay = 0;       // ... or the one it was making when the kill came
    int untouched = 0;      // a saver that reports nothing: the store is as before the run
    int rewritten = 0;      // ... or a complete new save was
    int otherValues = 0;    // ... and it held other values than before the run
    int finishedFirst = 0;  // the run ended before the kill came
};

void killRepeatedly(const Saver& saver, const std::filesystem::path& folder, int kills,
                    std::mt19937& rng, const std::filesystem::path& childLog, Findings& findings,
                    KillFigures& figures);
void printKillFigures(const Saver& saver, const KillFigures& figures);

// A save that cannot reach the disk: the run must say so, play on to its end, and leave the
// last save as it was.
void saveUnderHardship(const Saver& saver, const std::filesystem::path& folder, Hardship hardship,
                       std::string_view what, Findings& findings);

}  // namespace reliability
