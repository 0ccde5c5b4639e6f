#pragma once
// The player's progress and settings: whole numbers under string keys, kept in one SQLite file.
// Reads and writes work on memory; only save() (or writeAll) touches the disk, and each save is
// one transaction, so the file holds either the previous save or the new one, never a mix.
// Nothing here throws or stops the game: a file that cannot be used is reported in the log and
// the store carries on in memory. A save that meets another writer waits for it a second at most.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/result.hpp"

struct sqlite3;

namespace tb {

struct PreferenceEntry {
    std::string_view key;
    std::int32_t value;
};

class PreferenceStore {
public:
    // Creates the folder and the database when missing. A damaged or unreadable file is moved
    // aside (FILE.damaged-YYYYMMDD-HHMMSS) and the store starts empty. Values that are not
    // 32-bit whole numbers are left out and named in the log, one line each; the file is copied
    // aside under the same kind of name, and the next save drops them.
    static PreferenceStore open(std::filesystem::path file);
    // Loads the saved values of a file this run must not write (another run of the game saves
    // into it): nothing is created, moved aside or written, and every save fails with `reason`.
    // A file that cannot be read gives first-run values, with one log line.
    static PreferenceStore openReadOnly(std::filesystem::path file, std::string reason);

    PreferenceStore(PreferenceStore&&) noexcept;
    PreferenceStore& operator=(PreferenceStore&&) noexcept;
    ~PreferenceStore();

    bool hasKey(std::string_view key) const;
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    // Whether the file holds a row for the key whose value is not a 32-bit whole number. Such a
    // key reads as absent (hasKey false, getInt the default). Opening named each such row in the
    // log and kept a copy of the file; the next save drops the row unless the key is set again.
    bool unreadable(std::string_view key) const;

    void setInt(std::string_view key, std::int32_t value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes every change since the last successful save in one transaction. On failure the
    // file stays as it was, the changes stay pending for the next save, and one line is logged:
    // the failure's message. Closing the store without saving drops the pending changes.
    Result<void> save();
    // Sets all entries and saves them, with any other pending change, in one transaction.
    Result<void> writeAll(std::span<const PreferenceEntry> entries);

    const std::filesystem::path& file() const { return file_; }

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    using Database = std::unique_ptr<sqlite3, CloseDatabase>;

    // Why a file cannot serve as the store, and whether the file itself is to blame (it is moved
    // aside) or only its circumstances (locked by another run, read-only folder).
    struct OpenFailure {
        std::string reason;
        bool damaged;
    };

    explicit PreferenceStore(std::filesystem::path file);
    std::optional<OpenFailure> connect();
    std::optional<OpenFailure> attachAndLoad();
    void runWithoutFile(std::string reason, std::string_view logLine);
    void dropUnreadableRows();
    void forgetUnreadable(std::string_view key);
    Result<void> writePending();

    std::filesystem::path file_;
    Database db_;              // null when the file could not be opened or created
    std::string unavailable_;  // why db_ is null
    std::map<std::string, std::int32_t, std::less<>> values_;
    // Rows of the file whose value could not be read, by key, with the value as it was shown.
    std::map<std::string, std::string, std::less<>> unreadable_;
    // Changes not yet on disk: a value to write, or nullopt for a key to delete.
    std::map<std::string, std::optional<std::int32_t>, std::less<>> pending_;
    bool clearOnSave_ = false;  // deleteAll() since the last save
    bool readOnly_ = false;     // opened by openReadOnly()
};

}  // namespace tb
