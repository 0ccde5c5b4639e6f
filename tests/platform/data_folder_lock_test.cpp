// One running game per data folder: a second copy finds the folder taken, and the lock goes
// with the process that held it, however that process ends.
#include "engine/platform/data_folder_lock.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "tests/platform/scratch.hpp"

namespace tb {
namespace {
namespace fs = std::filesystem;
using State = DataFolderLock::State;

TEST(DataFolderLockTest, ASecondTakeFindsTheFolderHeldUntilTheFirstLetsGo) {
    test::TempFolder folder;
    const fs::path data = folder / "saves" / "towerbreaker";
    std::optional<DataFolderLock> first = DataFolderLock::take(data);
    EXPECT_EQ(first->state(), State::Held) << first->problem();
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(DataFolderLock::take(data).state(), State::HeldElsewhere);
    // Moved, the lock is still held: the run keeps it in its services.
    DataFolderLock moved = std::move(*first);
    first.reset();
    EXPECT_EQ(DataFolderLock::take(data).state(), State::HeldElsewhere);
    { DataFolderLock gone = std::move(moved); }
    EXPECT_EQ(DataFolderLock::take(data).state(), State::Held);
}

TEST(DataFolderLockTest, GoesWithAKilledProcess) {
    test::TempFolder folder;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        const DataFolderLock lock = DataFolderLock::take(folder.path());
        const char held = lock.state() == State::Held ? 'y' : 'n';
        if (write(ready[1], &held, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(DataFolderLock::take(folder.path()).state(), State::HeldElsewhere);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(DataFolderLock::take(folder.path()).state(), State::Held);
}

TEST(DataFolderLockTest, AFolderThatCannotBeMadeIsUnavailableAndSaysWhy) {
    test::TempFolder folder;
    std::ofstream(folder / "a-file") << "in the way";
    const DataFolderLock lock = DataFolderLock::take(folder / "a-file" / "towerbreaker");
    EXPECT_EQ(lock.state(), State::Unavailable);
    EXPECT_FALSE(lock.problem().empty());
}

}  // namespace
}  // namespace tb
