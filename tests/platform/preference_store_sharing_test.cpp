// The store file shared with other writers: a tool or another program holding the database for
// a moment, and a second running copy of the game that may only read.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/platform/preference_store.hpp"
#include "tests/platform/scratch.hpp"

namespace tb {
namespace {
namespace fs = std::filesystem;
using test::readBytes;

// Another program's connection to the store file, holding it with a write transaction.
class OtherWriter {
public:
    explicit OtherWriter(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        // EXCLUSIVE takes the lock at once instead of at the first write, so the file is already
        // held when the constructor returns.
        run("BEGIN EXCLUSIVE");
        // The insert needs the prefs table, which SetUp has created by saving. The row later shows
        // whether this transaction survived the store's own save.
        run("INSERT OR REPLACE INTO prefs (key, value) VALUES ('WrittenByAnother', 1)");
    }
    // Closing rolls back a transaction that is still open, so the inserted row lasts only if
    // finish() ran.
    ~OtherWriter() { sqlite3_close(db_); }
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;

    void finish() { run("COMMIT"); }

private:
    void run(const char* sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        // SQLite allocates the message, so it must go back through sqlite3_free, which accepts
        // null.
        sqlite3_free(error);
    }
    sqlite3* db_ = nullptr;
};

class PreferenceStoreSharingTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    fs::path file = folder / "prefs.db";

    void SetUp() override {
        const PreferenceEntry progress[] = {{"UserMoney", 250}, {"MapLevel", 2}};
        ASSERT_TRUE(PreferenceStore::open(file).writeAll(progress).ok());
    }
};

TEST_F(PreferenceStoreSharingTest, ASaveWaitsForAnotherWriterToFinish) {
    // The store loads before the other writer takes its lock, so only the save has to wait for it.
    PreferenceStore store = PreferenceStore::open(file);
    store.setInt("UserMoney", 300);
    OtherWriter other(file);
    // The lock must be released from a second thread because save() blocks this one. The 200 ms
    // have to stay below the time the store is willing to wait.
    std::thread finisher([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other.finish();
    });
    LogCapture log;
    const Result<void> result = store.save();
    // The thread uses `other` by reference and must be joined before either goes out of scope.
    finisher.join();
    EXPECT_TRUE(result.ok()) << result.error();
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());

    const PreferenceStore reopened = PreferenceStore::open(file);
    EXPECT_EQ(reopened.getInt("UserMoney"), 300);
    // This row was committed after the store had loaded, so the save must add its own change
    // without replacing the rest of the table.
    EXPECT_EQ(reopened.getInt("WrittenByAnother"), 1);
}

TEST_F(PreferenceStoreSharingTest, ASaveHeldUpPastTheWaitFailsAndTheNextSaveWritesItsChanges) {
    PreferenceStore store = PreferenceStore::open(file);
    store.setInt("UserMoney", 300);
    {
        OtherWriter other(file);
        LogCapture log;
        // The lock is held by this same thread, so nothing can release it during the call and the
        // save has to run out its wait.
        const Result<void> held = store.save();
        EXPECT_FALSE(held.ok());
        EXPECT_NE(held.error().find("database is locked"), std::string::npos) << held.error();
        // The failure is logged once, in the same words as the returned error.
        EXPECT_EQ(log.lines(), std::vector<std::string>{held.error()});
        other.finish();
    }
    // Nothing is set again in between, so the 300 can only come from the change that the failed
    // save kept pending.
    const Result<void> next = store.save();
    EXPECT_TRUE(next.ok()) << next.error();
    EXPECT_EQ(PreferenceStore::open(file).getInt("UserMoney"), 300);
}

TEST_F(PreferenceStoreSharingTest, AReadOnlyStoreLoadsTheSaveAndNeverWritesIt) {
    const std::string before = readBytes(file);
    LogCapture log;
    PreferenceStore store = PreferenceStore::openReadOnly(file, "another run saves here");
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(store.getInt("UserMoney"), 250);
    EXPECT_EQ(store.getInt("MapLevel"), 2);

    // Setting a value still works on a read-only store, but it changes memory alone: 999 is read
    // back below while the file keeps its bytes.
    store.setInt("UserMoney", 999);
    const Result<void> result = store.save();
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error().find("another run saves here"), std::string::npos) << result.error();
    EXPECT_EQ(store.getInt("UserMoney"), 999);
    EXPECT_EQ(readBytes(file), before);
    // A journal beside the file would show that a write had been started.
    EXPECT_FALSE(fs::exists(folder / "prefs.db-journal"));
}

TEST_F(PreferenceStoreSharingTest, AReadOnlyStoreMakesNoFileAndMovesNoDamagedOneAside) {
    const fs::path missing = folder / "elsewhere" / "prefs.db";
    {
        LogCapture log;
        const PreferenceStore store = PreferenceStore::openReadOnly(missing, "read only");
        EXPECT_FALSE(store.hasKey("UserMoney"));
        EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
        // Not even the parent folder may be created, since looking for a save must leave no trace.
        EXPECT_FALSE(fs::exists(missing.parent_path()));
    }

    // The temporary stream closes at the end of the statement, so the text is in the file before
    // it is read back.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a database at all";
    const std::string damaged = readBytes(file);
    LogCapture log;
    const PreferenceStore store = PreferenceStore::openReadOnly(file, "read only");
    EXPECT_FALSE(store.hasKey("UserMoney"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("cannot read '" + file.string() + "'"), std::string::npos)
        << log.lines()[0];
    EXPECT_EQ(readBytes(file), damaged);
    // A writable store would rename the damaged file; here no such name may appear, and the one
    // log line is the only effect.
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos)
            << entry.path();
}

}  // namespace
}  // namespace tb
