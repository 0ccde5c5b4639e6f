// A save cut short by the process dying (the phone's system killing the game at any moment)
// must leave either the previous save or the new one on disk, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/platform/preference_store.hpp"
#include "tests/platform/scratch.hpp"

namespace tb {
namespace {
namespace fs = std::filesystem;

constexpr int kKills = 30;
// Many long keys, so that one save rewrites many pages of the database and a half-done save
// would show as keys of different generations.
constexpr int kKeys = 400;
constexpr int kMaxDelayMicroseconds = 20000;

std::vector<std::string> keyNames() {
    std::vector<std::string> names;
    for (int i = 0; i < kKeys; ++i)
        names.push_back("progress value number " + std::to_string(i) + " of the crash test");
    return names;
}

std::int32_t encode(std::int32_t generation, int key) {
    return generation * kKeys + key;
}

// The child: saves generation after generation and reports each one once it is committed.
[[noreturn]] void saveGenerationsUntilKilled(const fs::path& file, int reportTo) {
    const std::vector<std::string> names = keyNames();
    PreferenceStore store = PreferenceStore::open(file);
    std::int32_t generation = store.getInt(names[0]) / kKeys;
    std::vector<PreferenceEntry> entries(kKeys);
    for (;;) {
        ++generation;
        for (int i = 0; i < kKeys; ++i)
            entries[i] = {names[i], encode(generation, i)};
        if (!store.writeAll(entries).ok()) _exit(3);
        if (write(reportTo, &generation, sizeof generation) != sizeof generation) _exit(4);
    }
}

TEST(PreferenceStoreCrashTest, AKilledSaveLeavesTheOldOrTheNewValuesNeverAMix) {
    test::TempFolder folder;
    const fs::path file = folder / "prefs.db";
    const std::vector<std::string> names = keyNames();
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("kill timing seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delay(0, kMaxDelayMicroseconds);
    int killsDuringASave = 0;

    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            saveGenerationsUntilKilled(file, channel[1]);
        }
        close(channel[1]);
        std::int32_t committed = 0;
        const bool saved = read(channel[0], &committed, sizeof committed) == sizeof committed;
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        std::int32_t report;
        while (read(channel[0], &report, sizeof report) == sizeof report)
            committed = report;
        close(channel[0]);
        ASSERT_TRUE(saved) << "the child never finished a save";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own, status " << status;

        if (fs::exists(folder / "prefs.db-journal")) ++killsDuringASave;
        LogCapture log;
        const PreferenceStore store = PreferenceStore::open(file);
        EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
        const std::int32_t generation = store.getInt(names[0]) / kKeys;
        for (int i = 0; i < kKeys; ++i)
            ASSERT_EQ(store.getInt(names[i], -1), encode(generation, i)) << "key " << i;
        // The last reported save is on disk, or the one that was under way when the kill came.
        EXPECT_TRUE(generation == committed || generation == committed + 1)
            << "on disk " << generation << ", last committed " << committed;
    }
    RecordProperty("kills_during_a_save", killsDuringASave);
}

}  // namespace
}  // namespace tb
