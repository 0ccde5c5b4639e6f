#include "engine/platform/preference_store.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/platform/persistent_storage.hpp"

namespace tb {
namespace fs = std::filesystem;

namespace {

// A save that meets another writer (a tool reading the file, a save of another program) waits
// this long for it before it fails and is tried again at the next save.
constexpr int kBusyTimeoutMilliseconds = 1000;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Statement(raw);
}

bool run(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// SQLite's message, with what the operating system said when a file operation failed (a full
// disk, a missing permission).
std::string describeError(sqlite3* db) {
    std::string text = sqlite3_errmsg(db);
    const int kind = sqlite3_errcode(db);
    const bool fromTheSystem = kind == SQLITE_IOERR || kind == SQLITE_CANTOPEN;
    if (const int system = sqlite3_system_errno(db); fromTheSystem && system != 0)
        text += std::string(" (") + std::strerror(system) + ")";
    return text;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::string shownValue(sqlite3_stmt* statement, int column) {
    return sqlite3_column_type(statement, column) == SQLITE_NULL
               ? "NULL"
               : "'" + columnText(statement, column) + "'";
}

// A lock held by another run of the game, or a machine out of memory, says nothing about the
// file; everything else that stops SQLite from reading it means the file cannot be used.
bool fileIsToBlame(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
            return false;
        default:
            return true;
    }
}

// What an edited file added to the prefs table that would refuse or rewrite saves: a trigger, an
// index beside the key's own (a unique value), or keys compared by another collation (two keys
// merged into one). Empty for the table as the store makes it.
std::string addedToTheTable(sqlite3* db) {
    Statement triggers =
        prepare(db,
                "SELECT name FROM sqlite_master WHERE type = 'trigger' COLLATE NOCASE AND "
                "tbl_name = 'prefs' COLLATE NOCASE");
    if (triggers && sqlite3_step(triggers.get()) == SQLITE_ROW)
        return "its prefs table has a trigger, " + columnText(triggers.get(), 0);
    // index_list columns: seq, name, unique, origin ('pk' for the key's own), partial.
    Statement indexes = prepare(db, "PRAGMA index_list(prefs)");
    std::string keyIndex;
    while (indexes && sqlite3_step(indexes.get()) == SQLITE_ROW) {
        const std::string name = columnText(indexes.get(), 1);
        if (columnText(indexes.get(), 3) != "pk") return "its prefs table has an index, " + name;
        keyIndex = name;
    }
    if (keyIndex.empty()) return {};
    // index_xinfo columns: seqno, cid, name, desc, coll, key.
    const std::string xinfo = "PRAGMA index_xinfo(\"" + keyIndex + "\")";
    Statement keyColumns = prepare(db, xinfo.c_str());
    while (keyColumns && sqlite3_step(keyColumns.get()) == SQLITE_ROW) {
        const std::string collation = columnText(keyColumns.get(), 4);
        if (sqlite3_column_int(keyColumns.get(), 5) && sqlite3_stricmp(collation.c_str(), "BINARY"))
            return "its keys are compared with the collation " + collation;
    }
    return {};
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A name beside the file that no earlier copy uses: FILE.damaged-YYYYMMDD-HHMMSS, then with
// -2, -3... for more copies within the same second.
fs::path unusedAsideName(const fs::path& file) {
    const std::string base = file.string() + ".damaged-" + timestamp();
    fs::path target = base;
    std::error_code ignored;  // the rename or copy that follows reports a folder in the way
    for (int n = 2; fs::exists(fs::symlink_status(target, ignored)); ++n)
        target = base + "-" + std::to_string(n);
    return target;
}

// Renames the file (with SQLite's side files, so a stale journal is never played into the new
// store) to a name no earlier damaged copy uses. Returns the new name, or sets error.
fs::path moveAside(const fs::path& file, std::error_code& error) {
    const fs::path target = unusedAsideName(file);
    fs::rename(file, target, error);
    if (error) return {};
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const fs::path side = file.string() + suffix;
        std::error_code ignored;  // the folder just let the file itself move
        if (fs::exists(side, ignored)) fs::rename(side, target.string() + suffix, ignored);
    }
    return target;
}

}  // namespace

void PreferenceStore::CloseDatabase::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)) {}
PreferenceStore::PreferenceStore(PreferenceStore&&) noexcept = default;
PreferenceStore& PreferenceStore::operator=(PreferenceStore&&) noexcept = default;
PreferenceStore::~PreferenceStore() = default;

PreferenceStore PreferenceStore::openReadOnly(fs::path file, std::string reason) {
    PreferenceStore store(std::move(file));
    store.readOnly_ = true;
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(store.file_, ignored))) {
        if (const std::optional<OpenFailure> failure = store.connect())
            log::error("preferences: cannot read " + quoted(store.file_) + " (" + failure->reason +
                       "); starting with first-run values");
    }
    // Nothing stays open: the run that writes the file finds no lock of this one in its way.
    store.db_.reset();
    store.unavailable_ = std::move(reason);
    return store;
}

PreferenceStore PreferenceStore::open(fs::path file) {
    PreferenceStore store(std::move(file));
    const fs::path& path = store.file_;

    std::error_code error;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
    if (error) {
        const std::string reason = "its folder " + quoted(path.parent_path()) +
                                   " could not be created (" + error.message() + ")";
        store.runWithoutFile(reason, "preferences: cannot open " + quoted(path) + ": " + reason +
                                         "; progress will not be saved");
        return store;
    }

    const std::optional<OpenFailure> failure = store.connect();
    if (!failure) {
        store.dropUnreadableRows();
        return store;
    }
    if (!failure->damaged) {
        store.runWithoutFile(failure->reason, "preferences: cannot open " + quoted(path) + " (" +
                                                  failure->reason +
                                                  "); progress will not be saved");
        return store;
    }

    const fs::path aside = moveAside(path, error);
    if (error) {
        store.runWithoutFile("the file is damaged (" + failure->reason + ")",
                             "preferences: " + quoted(path) + " is damaged (" + failure->reason +
                                 ") and could not be moved aside (" + error.message() +
                                 "); starting with first-run values, progress will not be saved");
        return store;
    }
    if (const std::optional<OpenFailure> fresh = store.connect()) {
        store.runWithoutFile(fresh->reason, "preferences: " + quoted(path) + " was damaged (" +
                                                failure->reason + "); moved it to " +
                                                quoted(aside) + ", but a new store could not be " +
                                                "created (" + fresh->reason +
                                                "); progress will not be saved");
        return store;
    }
    log::error("preferences: " + quoted(path) + " was damaged (" + failure->reason +
               "); moved it to " + quoted(aside) + " and started with first-run values");
    return store;
}

std::optional<PreferenceStore::OpenFailure> PreferenceStore::connect() {
    std::optional<OpenFailure> failure = attachAndLoad();
    if (failure) {
        db_.reset();
        values_.clear();
        unreadable_.clear();
    }
    return failure;
}

std::optional<PreferenceStore::OpenFailure> PreferenceStore::attachAndLoad() {
    std::error_code ignored;
    const bool existed = fs::exists(fs::symlink_status(file_, ignored));
    sqlite3* raw = nullptr;
    const int mode = readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int opened = sqlite3_open_v2(file_.c_str(), &raw, mode, nullptr);
    db_.reset(raw);  // SQLite hands out a handle to close even when opening fails
    sqlite3* db = db_.get();
    if (!db) return OpenFailure{"out of memory", false};
    sqlite3_busy_timeout(db, kBusyTimeoutMilliseconds);
    const auto sqliteFailure = [&] {
        const int code = sqlite3_extended_errcode(db);
        return OpenFailure{describeError(db), existed && fileIsToBlame(code)};
    };
    if (opened != SQLITE_OK) return sqliteFailure();
    // A damaged header byte can mark the file as written by a newer format: it still reads but
    // refuses every save (and every change of its journal). A file the system forbids writing
    // is read-only too, but not to blame. The first read takes in the header.
    run(db, "SELECT count(*) FROM sqlite_master");
    if (!readOnly_ && sqlite3_db_readonly(db, "main") == 1 && access(file_.c_str(), W_OK) == 0)
        return OpenFailure{"its header lets it be read but never written", true};

    // A rollback journal, synced at every commit, leaves the last complete save in place
    // whenever the process dies; unlike WAL it also works without shared memory (browser build)
    // and lets a read-only folder still be read.
    if (!readOnly_ &&
        (!run(db, "PRAGMA journal_mode = DELETE") || !run(db, "PRAGMA synchronous = FULL")))
        return sqliteFailure();
    // A CHECK constraint written into an edited file must not refuse the game's values.
    if (!run(db, "PRAGMA ignore_check_constraints = ON")) return sqliteFailure();

    Statement check = prepare(db, "PRAGMA integrity_check(1)");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return sqliteFailure();
    if (const std::string verdict = columnText(check.get(), 0); verdict != "ok")
        return OpenFailure{"integrity check failed: " + verdict, true};
    check.reset();

    // SQLite takes the kind of a schema entry in any case ("Table" after a damaged byte).
    Statement tables = prepare(db,
                               "SELECT name FROM sqlite_master WHERE type = 'table' COLLATE NOCASE "
                               "AND name NOT LIKE 'sqlite_%'");
    if (!tables) return sqliteFailure();
    std::vector<std::string> tableNames;
    int step;
    while ((step = sqlite3_step(tables.get())) == SQLITE_ROW)
        tableNames.push_back(columnText(tables.get(), 0));
    if (step != SQLITE_DONE) return sqliteFailure();
    tables.reset();

    if (tableNames.empty()) {
        if (readOnly_) return std::nullopt;
        // A new (or zero-length) file: a folder that forbids creating the table is not the
        // file's fault, but an existing file with something else of that name in the way is.
        if (!run(db, kCreateTable))
            return OpenFailure{"cannot create the table: " + describeError(db),
                               existed && fileIsToBlame(sqlite3_extended_errcode(db))};
        return std::nullopt;
    }
    if (std::find(tableNames.begin(), tableNames.end(), "prefs") == tableNames.end()) {
        std::string found;
        for (const std::string& name : tableNames)
            found += (found.empty() ? "" : ", ") + name;
        return OpenFailure{"it has no prefs table, only " + found, true};
    }

    Statement columns = prepare(db, "PRAGMA table_info(prefs)");
    if (!columns) return sqliteFailure();
    // table_info columns: cid, name, type, notnull, default, pk.
    std::string layout;
    while ((step = sqlite3_step(columns.get())) == SQLITE_ROW) {
        layout += (layout.empty() ? "" : ", ") + columnText(columns.get(), 1) + " " +
                  columnText(columns.get(), 2) +
                  (sqlite3_column_int(columns.get(), 5) ? " PRIMARY KEY" : "");
    }
    if (step != SQLITE_DONE) return sqliteFailure();
    if (sqlite3_stricmp(layout.c_str(), "key TEXT PRIMARY KEY, value INTEGER") != 0)
        return OpenFailure{"its prefs table has the columns (" + layout +
                               ") instead of (key TEXT PRIMARY KEY, value INTEGER)",
                           true};
    columns.reset();
    if (const std::string added = addedToTheTable(db); !added.empty())
        return OpenFailure{added, true};

    Statement rows = prepare(db, "SELECT key, value FROM prefs");
    if (!rows) return sqliteFailure();
    while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = rows.get();
        const std::string key = columnText(row, 0);
        const sqlite3_int64 value = sqlite3_column_int64(row, 1);
        if (sqlite3_column_type(row, 1) != SQLITE_INTEGER ||
            value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            // One edited value should not cost the player the rest of the progress.
            unreadable_.insert_or_assign(key, shownValue(row, 1));
            continue;
        }
        values_.insert_or_assign(key, static_cast<std::int32_t>(value));
    }
    if (step != SQLITE_DONE) return sqliteFailure();
    return std::nullopt;
}

void PreferenceStore::forgetUnreadable(std::string_view key) {
    if (const auto found = unreadable_.find(key); found != unreadable_.end())
        unreadable_.erase(found);
}

void PreferenceStore::runWithoutFile(std::string reason, std::string_view logLine) {
    db_.reset();
    values_.clear();
    unavailable_ = std::move(reason);
    log::error(logLine);
}

// A copy of the file, under the name a damaged file is moved to, keeps the rows whose values
// cannot be read; the next save drops them, and the rest of the file stays in use.
void PreferenceStore::dropUnreadableRows() {
    if (unreadable_.empty()) return;
    std::error_code error;
    const fs::path copy = unusedAsideName(file_);
    fs::copy_file(file_, copy, error);
    std::string kept = "a copy of the file as it was is kept at " + quoted(copy);
    if (error) {
        std::error_code ignored;
        fs::remove(copy, ignored);  // a cut copy would pass for the file as it was
        kept = "no copy of the file could be kept (" + error.message() + ")";
    } else {
        persistSavedFiles();
    }
    for (const auto& [key, shown] : unreadable_) {
        log::warning("preferences: ignoring key '" + key + "' in " + quoted(file_) +
                     ": its value " + shown + " is not a 32-bit whole number; " + kept);
        // Without a copy the row stays in the file, for a later launch to find again.
        if (!error) pending_.insert_or_assign(key, std::nullopt);
    }
}

bool PreferenceStore::unreadable(std::string_view key) const {
    return unreadable_.find(key) != unreadable_.end();
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::int32_t PreferenceStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    const auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

void PreferenceStore::setInt(std::string_view key, std::int32_t value) {
    forgetUnreadable(key);
    values_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), value);
}

void PreferenceStore::deleteKey(std::string_view key) {
    if (const auto found = values_.find(key); found != values_.end()) values_.erase(found);
    forgetUnreadable(key);
    // Recorded even for a key not in memory: the file may hold a row that was ignored on load.
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::deleteAll() {
    values_.clear();
    unreadable_.clear();
    pending_.clear();
    clearOnSave_ = true;
}

Result<void> PreferenceStore::writeAll(std::span<const PreferenceEntry> entries) {
    for (const PreferenceEntry& entry : entries)
        setInt(entry.key, entry.value);
    return save();
}

Result<void> PreferenceStore::save() {
    if (pending_.empty() && !clearOnSave_) return {};
    const Result<void> written = db_ ? writePending() : fail(unavailable_);
    if (written) {
        // Every key written or deleted replaced its row, readable or not.
        for (const auto& written : pending_)
            forgetUnreadable(written.first);
        pending_.clear();
        clearOnSave_ = false;
        persistSavedFiles();
        return {};
    }
    std::string line = "preferences: could not save to " + quoted(file_) + ": " + written.error() +
                       "; the file keeps its last saved values";
    log::error(line);
    return fail(std::move(line));
}

Result<void> PreferenceStore::writePending() {
    sqlite3* db = db_.get();
    const auto abandon = [db] {
        std::string problem = describeError(db);
        if (!sqlite3_get_autocommit(db)) run(db, "ROLLBACK");
        return fail(std::move(problem));
    };

    if (!run(db, "BEGIN IMMEDIATE")) return abandon();
    if (clearOnSave_ && !run(db, "DELETE FROM prefs")) return abandon();
    const Statement upsert =
        prepare(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
    const Statement erase = prepare(db, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert || !erase) return abandon();
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* statement = value ? upsert.get() : erase.get();
        sqlite3_reset(statement);
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) sqlite3_bind_int(statement, 2, *value);
        if (sqlite3_step(statement) != SQLITE_DONE) return abandon();
    }
    if (!run(db, "COMMIT")) return abandon();
    return {};
}

}  // namespace tb
