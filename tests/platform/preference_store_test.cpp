/*
 * Exercises the preference store against real files in a scratch folder: values are set in memory,
 * saved, and then read back through a second store, which proves what reached the disk. Unusable
 * files are built with raw bytes or plain SQLite calls, then opened to check that the original is
 * kept under a "prefs.db.damaged-" name and that the log says so. Saves that must fail run in a
 * child process, because the limits and user changes they need apply to the whole process; the
 * child hands its complaints back as text, and an empty text means success.
 */
#include "engine/platform/preference_store.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/log.hpp"
#include "tests/platform/scratch.hpp"

namespace tb {
namespace {
namespace fs = std::filesystem;
using test::complaintsFromChild;
using test::readBytes;
using test::TempFolder;

// Opening without append empties an existing file first, so the bytes replace the old content. The
// length comes from the view, so zero bytes are written like others.
void writeBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

// Builds a database file the way another program (or an editing player) would.
void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // A fatal assertion leaves only this helper; the test that called it goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // One call runs all the statements in the text in order and stops at the first that fails.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The order of the result is unspecified, as directory iteration has none. Callers therefore
// expect a single copy or sort what they read.
std::vector<fs::path> damagedCopies(const fs::path& folder) {
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("prefs.db.damaged-"))
            copies.push_back(entry.path());
    return copies;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Built from `folder`, so it must stay declared after it: members are initialized in order of
    // declaration.
    fs::path file = folder / "prefs.db";

    // Lays down the earlier save that a later failing save must not harm. The store is gone when
    // this returns, so the tests open the file anew.
    void saveProgress(std::int32_t money) {
        PreferenceStore store = PreferenceStore::open(file);
        const PreferenceEntry progress[] = {{"UserMoney", money}, {"MapLevel", 2}};
        ASSERT_TRUE(store.writeAll(progress).ok());
    }
};

TEST_F(PreferenceStoreTest, ValuesSurviveCloseAndReopen) {
    // Keys are bound, never spliced into SQL, so any text is a key.
    const PreferenceEntry entries[] = {
        {"UserMoney", 250},
        {"lowest", std::numeric_limits<std::int32_t>::min()},
        {"highest", std::numeric_limits<std::int32_t>::max()},
        {"zero", 0},
        {"x'); DROP TABLE prefs; --", 7},
        {"", 8},
        {"Çarşı ünlü", 9},
    };
    {
        // The inner scope destroys the first store, so the values below can only come from the
        // file.
        LogCapture log;
        PreferenceStore store = PreferenceStore::open(file);
        ASSERT_TRUE(store.writeAll(entries).ok());
        EXPECT_TRUE(log.lines().empty());
    }
    const PreferenceStore store = PreferenceStore::open(file);
    for (const PreferenceEntry& entry : entries) {
        EXPECT_TRUE(store.hasKey(entry.key)) << entry.key;
        // The default of -1 is no value in the list, so a lost key cannot pass for the stored 0.
        EXPECT_EQ(store.getInt(entry.key, -1), entry.value) << entry.key;
    }
}

TEST_F(PreferenceStoreTest, ChangesReachTheDiskOnlyWhenSaved) {
    {
        PreferenceStore store = PreferenceStore::open(file);
        store.setInt("UserMoney", 100);
        ASSERT_TRUE(store.save().ok());
        // These two changes are never saved, and destroying the store must not write them: the
        // reopened store still has 100 and no BombCount.
        store.setInt("UserMoney", 500);
        store.setInt("BombCount", 3);
        EXPECT_EQ(store.getInt("UserMoney"), 500);
    }
    const PreferenceStore store = PreferenceStore::open(file);
    EXPECT_EQ(store.getInt("UserMoney"), 100);
    EXPECT_FALSE(store.hasKey("BombCount"));
}

TEST_F(PreferenceStoreTest, AbsentKeysReadAsTheDefault) {
    PreferenceStore store = PreferenceStore::open(file);
    EXPECT_FALSE(store.hasKey("UserMoney"));
    EXPECT_EQ(store.getInt("UserMoney"), 0);
    EXPECT_EQ(store.getInt("UserMoney", 250), 250);

    // A stored 0 is different from an absent key: hasKey turns true and the default of 250 no
    // longer applies.
    store.setInt("UserMoney", 0);
    EXPECT_TRUE(store.hasKey("UserMoney"));
    EXPECT_EQ(store.getInt("UserMoney", 250), 0);
}

TEST_F(PreferenceStoreTest, DeletedKeysStayDeletedAfterReopen) {
    {
        PreferenceStore store = PreferenceStore::open(file);
        const PreferenceEntry entries[] = {{"a", 1}, {"b", 2}, {"c", 3}};
        ASSERT_TRUE(store.writeAll(entries).ok());
        store.deleteKey("a");
        // Deleting a key that does not exist is allowed and must not make the following save fail.
        store.deleteKey("never-there");
        EXPECT_FALSE(store.hasKey("a"));
        store.deleteKey("c");
        store.setInt("c", 30);  // deleted and set again before the save: the set wins
        ASSERT_TRUE(store.save().ok());
    }
    const PreferenceStore store = PreferenceStore::open(file);
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_EQ(store.getInt("b"), 2);
    EXPECT_EQ(store.getInt("c"), 30);
}

TEST_F(PreferenceStoreTest, DeleteAllKeepsOnlyWhatIsSetAfterIt) {
    {
        PreferenceStore store = PreferenceStore::open(file);
        const PreferenceEntry entries[] = {{"a", 1}, {"b", 2}};
        ASSERT_TRUE(store.writeAll(entries).ok());
        store.setInt("unsaved", 5);
        // Clears the saved rows and the pending "unsaved" alike. Only "c", set afterwards, may
        // reach the file.
        store.deleteAll();
        EXPECT_FALSE(store.hasKey("a"));
        store.setInt("c", 3);
        ASSERT_TRUE(store.save().ok());
    }
    const PreferenceStore store = PreferenceStore::open(file);
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_FALSE(store.hasKey("b"));
    EXPECT_FALSE(store.hasKey("unsaved"));
    EXPECT_EQ(store.getInt("c"), 3);
}

TEST_F(PreferenceStoreTest, CreatesMissingFolders) {
    // Two folder levels are missing here, so creating just the last one would not be enough.
    const fs::path deep = folder / "share" / "towerbreaker" / "prefs.db";
    {
        PreferenceStore store = PreferenceStore::open(deep);
        store.setInt("MapLevel", 1);
        ASSERT_TRUE(store.save().ok());
    }
    EXPECT_EQ(PreferenceStore::open(deep).getInt("MapLevel"), 1);
}

// --- Files that cannot be used --------------------------------------------------------------

struct DamagedFileCase {
    // Becomes the end of the test's name, so it must be unique in the list and hold no spaces or
    // punctuation.
    const char* name;
    // Puts something unusable at the path, where nothing exists yet. It is a plain function
    // pointer, so the makers below are free functions taking just the path.
    void (*make)(const fs::path& file);
};

void randomBytes(const fs::path& file) {
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::string bytes(8192, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    writeBytes(file, bytes);
}

void truncatedDatabase(const fs::path& file) {
    // Enough rows for the table to span many pages, then cut in the middle of them.
    std::string sql = "BEGIN; CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER);";
    // The inserts share one transaction, because 2000 separate commits would each have to reach
    // the disk and slow the test.
    for (int i = 0; i < 2000; ++i)
        sql += "INSERT INTO prefs VALUES ('key number " + std::to_string(i) + "', " +
               std::to_string(i) + ");";
    runSql(file, sql + "COMMIT;");
    // The first half keeps the file header, so the file still looks like a database and the damage
    // shows only in the missing pages.
    fs::resize_file(file, fs::file_size(file) / 2);
}

// A sound database that simply has no prefs table.
void wrongTable(const fs::path& file) {
    runSql(file,
           "CREATE TABLE scores (name TEXT, points REAL); INSERT INTO scores VALUES ('a', 1)");
}

// The table has the right name and key, but its value column holds text and there is a column too
// many.
void wrongColumns(const fs::path& file) {
    runSql(file, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT, note TEXT)");
}

// Edited files whose table would refuse or rewrite the game's saves: every save after the load
// would fail, or two keys would share one row.
void triggerThatRefusesSaves(const fs::path& file) {
    // The trigger fires on inserts only, so the 900 could be read without trouble. The store has
    // to notice at opening that its saves would be refused.
    runSql(file,
           "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER);"
           "INSERT INTO prefs VALUES ('UserMoney', 900);"
           "CREATE TRIGGER frozen BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END");
}

// A damaged byte of the header (its write version) that leaves the file readable but read-only,
// in the rollback journal's file format and in the write-ahead log's.
void headerForbidsWriting(const fs::path& file, std::string_view journal) {
    runSql(file, "PRAGMA journal_mode = " + std::string(journal) +
                     "; CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER);"
                     "INSERT INTO prefs VALUES ('UserMoney', 900)");
    // runSql has closed its connection by now, which in WAL mode also moves the rows from the log
    // into the file itself, so these bytes are the whole database.
    std::string bytes = readBytes(file);
    // SQLite writes files whose write version is 1 or 2. With 3 here and the read version beside
    // it untouched, the file opens for reading only.
    bytes[18] = 3;
    writeBytes(file, bytes);
}

// The case table needs a function of one argument; the type of its `make` field picks this
// overload.
void headerForbidsWriting(const fs::path& file) {
    headerForbidsWriting(file, "DELETE");
}

void walHeaderForbidsWriting(const fs::path& file) {
    headerForbidsWriting(file, "WAL");
}

// The view answers a query for key and value just as the table would, but nothing can be inserted
// into it.
void viewNamedPrefs(const fs::path& file) {
    runSql(file, "CREATE VIEW prefs AS SELECT 'UserMoney' AS key, 900 AS value");
}

// With this constraint two keys holding the same number, such as 2 and 2, cannot both have a row.
void uniqueValues(const fs::path& file) {
    runSql(file, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER UNIQUE)");
}

// Under NOCASE "UserMoney" and "usermoney" count as the same key, while the store treats keys as
// distinct texts.
void keysWithoutCase(const fs::path& file) {
    runSql(file, "CREATE TABLE prefs (key TEXT PRIMARY KEY COLLATE NOCASE, value INTEGER)");
}

void textFile(const fs::path& file) {
    writeBytes(file, "UserMoney=250\nMapLevel=2\n");
}

// The folder has content so that the test can check it was moved whole rather than replaced by an
// empty one.
void folderInTheWay(const fs::path& file) {
    fs::create_directory(file);
    writeBytes(file / "inside.txt", "kept");
}

// Adds the parameter through WithParamInterface because PreferenceStoreTest is already a
// ::testing::Test; TestWithParam would bring in that base a second time.
class DamagedFileTest : public PreferenceStoreTest,
                        public ::testing::WithParamInterface<DamagedFileCase> {};

TEST_P(DamagedFileTest, IsMovedAsideAndTheStoreStartsEmpty) {
    GetParam().make(file);
    const bool isFolder = fs::is_directory(file);
    // Read before the store opens the file, to compare with the copy afterwards. A folder has no
    // bytes of its own, so its inner file is compared instead.
    const std::string original = isFolder ? "" : readBytes(file);

    LogCapture log;
    PreferenceStore store = PreferenceStore::open(file);
    EXPECT_FALSE(store.hasKey("UserMoney"));
    EXPECT_EQ(store.getInt("UserMoney", 250), 250);

    const std::vector<fs::path> copies = damagedCopies(folder.path());
    // Fatal, because copies[0] is used from here on.
    ASSERT_EQ(copies.size(), 1u);
    if (isFolder)
        EXPECT_EQ(readBytes(copies[0] / "inside.txt"), "kept");
    else
        EXPECT_EQ(readBytes(copies[0]), original) << "the damaged file must be kept as it was";

    ASSERT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.lines());
    const std::string& line = log.lines()[0];
    EXPECT_NE(line.find("'" + file.string() + "' was damaged ("), std::string::npos) << line;
    EXPECT_NE(line.find("moved it to '" + copies[0].string() + "'"), std::string::npos) << line;

    // The fresh store is a working one.
    store.setInt("UserMoney", 40);
    ASSERT_TRUE(store.save().ok());
    // Drops the line about the damage, so the last check sees only what reopening the mended file
    // logs.
    log.clear();
    EXPECT_EQ(PreferenceStore::open(file).getInt("UserMoney"), 40);
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(DamagedFileCase{"RandomBytes", randomBytes},
                      DamagedFileCase{"TruncatedDatabase", truncatedDatabase},
                      DamagedFileCase{"WrongTable", wrongTable},
                      DamagedFileCase{"WrongColumns", wrongColumns},
                      DamagedFileCase{"TriggerThatRefusesSaves", triggerThatRefusesSaves},
                      DamagedFileCase{"HeaderForbidsWriting", headerForbidsWriting},
                      DamagedFileCase{"WalHeaderForbidsWriting", walHeaderForbidsWriting},
                      DamagedFileCase{"ViewNamedPrefs", viewNamedPrefs},
                      DamagedFileCase{"UniqueValues", uniqueValues},
                      DamagedFileCase{"KeysWithoutCase", keysWithoutCase},
                      DamagedFileCase{"TextFile", textFile},
                      DamagedFileCase{"FolderInTheWay", folderInTheWay}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, EveryDamagedFileKeepsItsOwnCopy) {
    // Two damages within the same second must not overwrite the first copy.
    writeBytes(file, "first damage");
    { PreferenceStore first = PreferenceStore::open(file); }
    // Clears whatever the first opening left at the path, so that the second damage is a new file
    // and not a change to a working store.
    fs::remove(file);
    writeBytes(file, "second damage");
    { PreferenceStore second = PreferenceStore::open(file); }

    std::vector<std::string> contents;
    for (const fs::path& copy : damagedCopies(folder.path()))
        contents.push_back(readBytes(copy));
    // The copies come in no fixed order, so the contents are sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damage", "second damage"}));
}

// An edited file: one sound value beside four that are not 32-bit whole numbers.
constexpr const char* kEditedValues =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER);"
    "INSERT INTO prefs VALUES ('UserMoney', 900), ('BombCount', 'lots'),"
    " ('MapLevel', 1.5), ('TankLevel', 9999999999), ('Tank1Health', NULL)";
// The four bad rows of kEditedValues: 'lots' stays text in an INTEGER column, 1.5 is a fraction,
// 9999999999 is above the 32-bit maximum of 2147483647, and NULL is no number.
constexpr const char* kUnreadableKeys[] = {"BombCount", "MapLevel", "TankLevel", "Tank1Health"};

TEST_F(PreferenceStoreTest, ValuesThatAreNotWholeNumbersAreSkippedAfterACopyIsKept) {
    runSql(file, kEditedValues);
    // Taken before opening, since the copy must match the file as the store found it.
    const std::string edited = readBytes(file);
    LogCapture log;
    PreferenceStore store = PreferenceStore::open(file);
    EXPECT_EQ(store.getInt("UserMoney"), 900);
    EXPECT_FALSE(store.unreadable("UserMoney"));
    const std::vector<fs::path> copies = damagedCopies(folder.path());
    ASSERT_EQ(copies.size(), 1u) << "one copy for the whole file";
    EXPECT_EQ(readBytes(copies[0]), edited);
    for (const char* key : kUnreadableKeys) {
        EXPECT_FALSE(store.hasKey(key)) << key;
        // hasKey and unreadable answer different questions: the key has no usable value, yet a row
        // for it exists in the file.
        EXPECT_TRUE(store.unreadable(key)) << key << ": its row is there";
        EXPECT_EQ(store.getInt(key, -1), -1) << key;
        EXPECT_EQ(log.count("ignoring key '" + std::string(key) + "'"), 1u) << key;
    }
    // One line for each bad key and no other, and all four name the same copy.
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(log.count("a copy of the file as it was is kept at '" + copies[0].string() + "'"),
              4u);

    // The save drops the rows the copy keeps; a key set again is written.
    store.setInt("BombCount", 2);
    // Setting the key clears its mark at once, before any save. The other marks go only when the
    // save drops their rows.
    EXPECT_FALSE(store.unreadable("BombCount"));
    ASSERT_TRUE(store.save().ok());
    EXPECT_FALSE(store.unreadable("MapLevel"));
    log.clear();
    const PreferenceStore reopened = PreferenceStore::open(file);
    EXPECT_EQ(reopened.getInt("BombCount"), 2);
    EXPECT_EQ(reopened.getInt("UserMoney"), 900);
    EXPECT_FALSE(reopened.hasKey("MapLevel"));
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
    // Had the save left a bad row behind, this reopening would have made another copy.
    EXPECT_EQ(damagedCopies(folder.path()).size(), 1u) << "no second copy of a mended file";
}

TEST_F(PreferenceStoreTest, WithoutRoomForTheCopyTheSkippedRowsStayInTheFile) {
    runSql(file, kEditedValues);
    EXPECT_EQ(complaintsFromChild([&]() -> std::string {
                  // The signal would otherwise end the process. Ignored, it lets a write past the
                  // limit fail with an ordinary error.
                  std::signal(SIGXFSZ, SIG_IGN);
                  rlimit limit{};
                  getrlimit(RLIMIT_FSIZE, &limit);
                  limit.rlim_cur = 512;  // smaller than the file
                  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return "cannot limit the file size";
                  LogCapture log;
                  PreferenceStore store = PreferenceStore::open(file);
                  if (log.count("no copy of the file could be kept") != 4)
                      return "the lines do not say the copy failed: " +
                             ::testing::PrintToString(log.lines());
                  // Only the soft limit was lowered, so even a plain user may raise it back to the
                  // hard one. The save below then has room.
                  limit.rlim_cur = limit.rlim_max;
                  setrlimit(RLIMIT_FSIZE, &limit);
                  // Changes a good row, so the save has work to do while the bad rows are left
                  // alone.
                  store.setInt("UserMoney", 901);
                  if (!store.save().ok()) return "the save failed";
                  return {};
              }),
              "");
    EXPECT_TRUE(damagedCopies(folder.path()).empty()) << "no cut copy is left";
    const PreferenceStore reopened = PreferenceStore::open(file);
    EXPECT_EQ(reopened.getInt("UserMoney"), 901);
    // The file holds the only record of these values, so the save must keep their rows. In the
    // test before, a copy existed and they were dropped.
    for (const char* key : kUnreadableKeys)
        EXPECT_TRUE(reopened.unreadable(key)) << key << " was dropped without a copy";
}

TEST_F(PreferenceStoreTest, ATableWhoseSchemaEntryLostItsCaseIsStillRead) {
    // With writable_schema on, the update rewrites SQLite's own record of the table. A schema
    // lookup that compares the type with 'table' exactly would miss it and take a good save for
    // damaged.
    runSql(file,
           "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER);"
           "INSERT INTO prefs VALUES ('UserMoney', 900);"
           "PRAGMA writable_schema = ON; UPDATE sqlite_master SET type = 'Table' WHERE name = "
           "'prefs'");
    LogCapture log;
    PreferenceStore store = PreferenceStore::open(file);
    EXPECT_EQ(store.getInt("UserMoney"), 900);
    store.setInt("UserMoney", 950);
    ASSERT_TRUE(store.save().ok());
    EXPECT_EQ(PreferenceStore::open(file).getInt("UserMoney"), 950);
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
}

TEST_F(PreferenceStoreTest, AnEditedCheckOnTheValuesDoesNotRefuseSaves) {
    runSql(file,
           "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER CHECK (value < 100));"
           "INSERT INTO prefs VALUES ('UserMoney', 90)");
    PreferenceStore store = PreferenceStore::open(file);
    EXPECT_EQ(store.getInt("UserMoney"), 90);
    // 5000 breaks the edited rule of value < 100, while the 90 in the file satisfies it. The save
    // must go through all the same.
    store.setInt("UserMoney", 5000);
    ASSERT_TRUE(store.save().ok());
    EXPECT_EQ(PreferenceStore::open(file).getInt("UserMoney"), 5000);
}

// --- Saves that cannot reach the disk -------------------------------------------------------

TEST_F(PreferenceStoreTest, AFolderThatCannotBeCreatedLeavesAStoreInMemory) {
    // A regular file stands where a parent folder is needed, so creating the folders fails
    // whatever the user's rights.
    writeBytes(folder / "a-file", "not a folder");
    const fs::path impossible = folder / "a-file" / "towerbreaker" / "prefs.db";

    LogCapture log;
    PreferenceStore store = PreferenceStore::open(impossible);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("progress will not be saved"), std::string::npos);

    store.setInt("UserMoney", 70);
    const Result<void> result = store.save();
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error().find("'" + impossible.string() + "'"), std::string::npos)
        << result.error();
    // Opening logged the first line and the failed save adds exactly one more, equal to its
    // returned error.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines().back(), result.error());
    EXPECT_EQ(store.getInt("UserMoney"), 70);
}

// In the child: under the conditions `restrict` sets, opens the saved store, changes it, and
// checks that the save fails with one logged line that names the file, keeping memory as it is.
// With `lift`, the conditions are then lifted and the next save must write the changes.
std::string failingSave(const fs::path& file, const std::function<std::string()>& restrict,
                        const std::function<void()>& lift = {}) {
    // A text from `restrict` means the conditions could not be set up. It is returned as a
    // complaint, so the test fails instead of passing without having tried anything.
    if (std::string refused = restrict(); !refused.empty()) return refused;
    std::string complaints;
    // Collects failures as text, because a GoogleTest failure recorded in a child process would
    // not count in the parent.
    const auto expect = [&](bool ok, const std::string& what) {
        if (!ok) complaints += what + "\n";
    };
    PreferenceStore store = PreferenceStore::open(file);
    expect(store.getInt("UserMoney") == 250, "the saved value did not load");

    // Capturing starts after the opening, so the log is compared with the save's message alone.
    LogCapture log;
    store.setInt("UserMoney", 999);
    // Enough new rows that the database must grow well past its old size.
    for (int i = 0; i < 5000; ++i)
        store.setInt("filler " + std::to_string(i), i);
    const Result<void> result = store.save();
    expect(!result.ok(), "the save succeeded");
    expect(result.error().find("'" + file.string() + "'") != std::string::npos,
           "the message does not name the file: " + result.error());
    expect(
        log.lines() == std::vector<std::string>{result.error()},
        "the log does not hold exactly the save message: " + ::testing::PrintToString(log.lines()));
    expect(store.getInt("UserMoney") == 999, "the unsaved value was lost from memory");
    // An empty std::function tests as false, so callers that pass no `lift` skip the retry.
    if (lift) {
        lift();
        // Nothing is set again before this call: the store itself must still know which changes
        // are unsaved.
        const Result<void> retry = store.save();
        expect(retry.ok(), "the save after the trouble failed: " + retry.error());
    }
    return complaints;
}

// Runs in the parent with a new store. The missing "filler 0" shows that no part of the failed
// save was kept, and the quiet log and absence of copies show that its remains were not taken for
// damage.
void expectLastSaveIntact(const fs::path& file) {
    LogCapture log;
    const PreferenceStore store = PreferenceStore::open(file);
    EXPECT_EQ(store.getInt("UserMoney"), 250);
    EXPECT_EQ(store.getInt("MapLevel"), 2);
    EXPECT_FALSE(store.hasKey("filler 0"));
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(damagedCopies(file.parent_path()).empty());
}

TEST_F(PreferenceStoreTest, SaveIntoAReadOnlyFolderFailsAndKeepsTheFile) {
    saveProgress(250);
    const std::string before = readBytes(file);
    // The folder (where SQLite must create its journal) is read-only; the file itself is not.
    using fs::perms;
    // Open to everyone, because the child may run as another user. The folder alone is then what
    // stops the save.
    fs::permissions(file, perms::owner_read | perms::owner_write | perms::group_read |
                              perms::group_write | perms::others_read | perms::others_write);
    fs::permissions(folder.path(), perms::owner_read | perms::owner_exec | perms::group_read |
                                       perms::group_exec | perms::others_read | perms::others_exec);

    EXPECT_EQ(complaintsFromChild([&] {
                  return failingSave(file, [] {
                      // The superuser writes anywhere: become a plain user first.
                      const passwd* nobody = getpwnam("nobody");
                      // The group must be changed first: once the user id is given up, the process
                      // no longer has the right to change its group.
                      if (geteuid() == 0 &&
                          (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0))
                          return std::string("cannot drop to the user nobody");
                      return std::string();
                  });
              }),
              "");

    // Gives the folder back its write permission before the store is opened again and the scratch
    // files have to be removed.
    fs::permissions(folder.path(), perms::owner_all);
    EXPECT_EQ(readBytes(file), before);
    EXPECT_FALSE(fs::exists(folder / "prefs.db-journal"));
    expectLastSaveIntact(file);
}

// A file size limit makes writes fail the way a full disk does: SQLite gets its journal written
// and then runs out of room while growing the database itself.
std::string runOutOfSpace() {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // The 5000 filler keys of failingSave take 53890 bytes by themselves, and with their values
    // and row headers they pass these 65536. The small file saved before fits, so opening it still
    // works.
    limit.rlim_cur = 64 * 1024;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return "cannot limit the file size";
    return {};
}

// Serves as the `lift` of failingSave. It can undo runOutOfSpace because the hard limit was left
// as it was.
void makeRoomAgain() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
}

TEST_F(PreferenceStoreTest, SaveOnAFullDiskFailsAndKeepsTheLastSave) {
    saveProgress(250);
    // No `lift` is passed, so the child ends with its changes unsaved and the file must still hold
    // the earlier save.
    EXPECT_EQ(complaintsFromChild([&] { return failingSave(file, runOutOfSpace); }), "");
    expectLastSaveIntact(file);
}

TEST_F(PreferenceStoreTest, ChangesOfAFailedSaveAreWrittenByTheNextOne) {
    saveProgress(250);
    EXPECT_EQ(complaintsFromChild([&] { return failingSave(file, runOutOfSpace, makeRoomAgain); }),
              "");
    const PreferenceStore store = PreferenceStore::open(file);
    EXPECT_EQ(store.getInt("UserMoney"), 999);
    // "filler 4999" is the last key the loop sets, so finding it along with the 999 shows that the
    // retry covered the batch from end to end.
    EXPECT_EQ(store.getInt("filler 4999"), 4999);
}

}  // namespace
}  // namespace tb
