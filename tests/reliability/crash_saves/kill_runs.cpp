#include "tests/reliability/crash_saves/kill_runs.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "engine/platform/preference_store.hpp"
#include "tests/reliability/crash_saves/progress_saver.hpp"
#include "tests/reliability/crash_saves/store_snapshot.hpp"
#include "tests/reliability/store_commits.hpp"

namespace reliability {
namespace fs = std::filesystem;
namespace {
// Frames of a game run that is left to finish.
constexpr int kFinishedRunFrames = 40;
// A kill aimed at a save comes this soon after the save's journal appears, within its syncs.
constexpr int kAimedMaxDelayMicroseconds = 3000;
// How often the harness looks at the store while it waits for a save.
constexpr auto kPollInterval = std::chrono::microseconds(50);
// Longer than any run takes to its next save.
constexpr auto kLongestWait = std::chrono::minutes(5);

// Whether the child has ended, leaving it to be waited for.
bool ended(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

// Waits until `seen` holds; false when the child ended first (or never got there).
bool waitFor(pid_t pid, const std::function<bool()>& seen) {
    const auto giveUp = std::chrono::steady_clock::now() + kLongestWait;
    while (!seen()) {
        if (ended(pid) || std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}
}  // namespace

void killRepeatedly(const Saver& saver, const fs::path& folder, int kills, std::mt19937& rng,
                    const fs::path& childLog, Findings& findings, KillFigures& figures) {
    const fs::path file = folder / kStoreName;
    const std::vector<std::string_view> keys = savedKeys();
    std::uniform_int_distribution<int> delay(0, saver.maxDelayMicroseconds());
    std::uniform_int_distribution<int> aimedDelay(0, kAimedMaxDelayMicroseconds);
    for (int kill = 0; kill < kills; ++kill) {
        const std::string where = saver.name() + ", kill " + std::to_string(kill + 1);
        const StoreContents before = openStore(file, keys).contents;
        // Every commit changes the file (its header counts them), even one of the same values.
        const std::string bytesBefore = readBytes(file);
        // The store's header counts commits: opening a new file commits its table, then the
        // run's first save commits.
        const std::uint32_t commitsBefore = commitCount(file);
        const std::uint32_t firstSave = commitsBefore + (commitsBefore == 0 ? 2 : 1);
        const Child child = startChild([&](int reportFd) { return saver.run(folder, reportFd, 0); },
                                       Hardship::None, childLog);
        if (child.pid < 0) {
            findings.problem(where + ": cannot start the saver");
            return;
        }
        int committed = 0;
        if (!saver.reportsSaves()) {
            // The game reports nothing: its first save shows in the store file, committed once
            // its journal is gone (the header counts the save as soon as it is written).
            waitFor(child.pid, [&] { return commitCount(file) >= firstSave && !hotJournal(file); });
        } else if (read(child.reportFd, &committed, sizeof committed) != sizeof committed) {
            const Ending ending = waitForChild(child.pid);
            findings.problem(where + ": the saver never finished a save (exit " +
                             std::to_string(ending.exitCode) + ", signal " +
                             std::to_string(ending.signal) + "): " + readBytes(childLog));
            close(child.reportFd);
            return;
        }
        // Every other kill is aimed at a save: at the next one as its journal appears. The
        // others come at any moment of the play after the first save.
        const bool aimed = kill % 2 == 1;
        if (aimed) {
            waitFor(child.pid, [&] { return hotJournal(file); });
            std::this_thread::sleep_for(std::chrono::microseconds(aimedDelay(rng)));
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        }
        ::kill(child.pid, SIGKILL);
        const Ending ending = waitForChild(child.pid);
        for (int report; read(child.reportFd, &report, sizeof report) == sizeof report;)
            committed = report;
        close(child.reportFd);
        ++figures.kills;
        if (!ending.killed) {
            if (ending.exitCode != 0)
                findings.problem(where + ": the saver failed before the kill (exit " +
                                 std::to_string(ending.exitCode) + ", signal " +
                                 std::to_string(ending.signal) + "): " + readBytes(childLog));
            ++figures.finishedFirst;
        }
        const bool startOver = !ending.killed;
        if (aimed) ++figures.aimed;
        if (hotJournal(file)) {
            ++figures.duringASave;
            if (aimed) ++figures.aimedDuringASave;
        }

        const OpenedStore after = openStore(file, keys);
        if (!after.log.empty())
            findings.problem(where + ": opening the store said: " + joined(after.log));
        if (damagedCopiesIn(folder)) {
            findings.problem(where + ": the store was moved aside as damaged");
            return;
        }
        if (saver.reportsSaves()) {
            const StoredGeneration stored = storedGeneration(tb::PreferenceStore::open(file));
            if (!stored.problem.empty())
                findings.problem(where + ": " + stored.problem);
            else if (stored.generation == committed)
                ++figures.lastReported;
            else if (stored.generation == committed + 1)
                ++figures.underWay;
            else
                findings.problem(where + ": the store holds generation " +
                                 std::to_string(stored.generation) + ", the last reported is " +
                                 std::to_string(committed));
        } else if (readBytes(file) == bytesBefore) {
            ++figures.untouched;
            if (ending.killed)
                findings.problem(where + ": the run was killed before its first save");
        } else if (holdsAWholeSave(after.contents)) {
            ++figures.rewritten;
            if (after.contents != before) ++figures.otherValues;
        } else {
            findings.problem(where + ": the store holds " + std::to_string(after.contents.size()) +
                             " of the saved keys, neither the earlier save nor a whole new one");
        }
        // A run that got to its end (the autopilot's campaign done) hands over to a new player.
        if (startOver) fs::remove(file);
    }
    if (figures.kills > 0 && figures.duringASave == 0)
        findings.problem(saver.name() + ": none of the " + std::to_string(figures.kills) +
                         " kills fell inside a save");
}

void printKillFigures(const Saver& saver, const KillFigures& f) {
    std::printf("crash-saves: %s\n", saver.name().c_str());
    std::printf(
        "  %d kills with SIGKILL after the run's first save, %d of them during a save (journal "
        "left behind; %d of the %d aimed at a save)%s\n",
        f.kills, f.duringASave, f.aimedDuringASave, f.aimed,
        f.finishedFirst ? (", " + std::to_string(f.finishedFirst) +
                           " runs got to their end first (a new player followed each)")
                              .c_str()
                        : "");
    if (saver.reportsSaves())
        std::printf(
            "  after each kill the store opened whole: %d held the last reported save, "
            "%d the save under way\n",
            f.lastReported, f.underWay);
    else
        std::printf(
            "  after each kill the store opened whole: %d runs had not saved yet, %d left a "
            "complete new save (%d with other values than before)\n",
            f.untouched, f.rewritten, f.otherValues);
}

void saveUnderHardship(const Saver& saver, const fs::path& folder, Hardship hardship,
                       std::string_view what, Findings& findings) {
    const fs::path file = folder / kStoreName;
    const std::vector<std::string_view> keys = savedKeys();
    const std::string bytes = readBytes(file);
    const StoreContents before = openStore(file, keys).contents;
    const std::string where = saver.name() + ", " + std::string(what);
    if (before.empty()) {
        findings.problem(where + ": there is no earlier save to protect");
        return;
    }
    const bool readOnly = hardship == Hardship::PlainUser;
    // The harness lives in the build, inside the checkout, beside what the runs read.
    const fs::path build = fs::read_symlink("/proc/self/exe").parent_path();
    if (readOnly && !childCanRead(build, hardship)) {
        std::printf(
            "  %.*s: skipped, a plain user cannot read %s (make the checkout readable "
            "by others to run it)\n",
            static_cast<int>(what.size()), what.data(), build.c_str());
        return;
    }
    if (readOnly) {
        fs::permissions(file,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        fs::permissions(folder, fs::perms::all & ~fs::perms::owner_write & ~fs::perms::group_write &
                                    ~fs::perms::others_write);
    }
    constexpr int kSaves = kFinishedRunFrames / 2;
    const Child child = startChild([&](int) { return saver.run(folder, -1, kSaves); }, hardship);
    close(child.reportFd);
    const std::string output = readAll(child.outputFd);
    close(child.outputFd);
    const Ending ending = waitForChild(child.pid);
    if (readOnly) {
        fs::permissions(folder, fs::perms::all);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write |
                                  fs::perms::group_read | fs::perms::others_read);
    }

    const std::string message = firstLineWith(output, "could not save to '" + file.string());
    if (ending.exitCode != 0)
        findings.problem(where + ": the run did not play on to its end (exit " +
                         std::to_string(ending.exitCode) + ", signal " +
                         std::to_string(ending.signal) + "): " + output);
    if (message.empty()) findings.problem(where + ": the run said nothing about it: " + output);
    if (readBytes(file) != bytes) findings.problem(where + ": the store file changed");
    const OpenedStore after = openStore(file, keys);
    if (!after.log.empty())
        findings.problem(where + ": opening the store afterwards said: " + joined(after.log));
    if (after.contents != before) findings.problem(where + ": the saved values changed");
    std::printf(
        "  %s: played on to its end (%d saves tried), the earlier save intact; it said:\n"
        "    %s\n",
        std::string(what).c_str(), kSaves, message.c_str());
}

}  // namespace reliability
