// Damaged preference stores: whatever a crash, a full disk or an edited file leaves where the
// store is kept, opening it loads what is sound or moves the file aside, and the game can save.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.hpp"
#include "engine/platform/preference_store.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {
namespace fs = std::filesystem;

// The folder the store lives in, one per fuzzing process, gone when the process ends.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("tb-fuzz-store-" + std::to_string(getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const fs::path& folder() {
    static const Folder made;
    return made.path;
}

void clearFolder() {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder(), ignored))
        fs::remove_all(entry.path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    clearFolder();
    const fs::path file = folder() / "prefs.db";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    tb::LogCapture log;
    std::int32_t money = 0;
    {
        tb::PreferenceStore store = tb::PreferenceStore::open(file);
        money = store.getInt("UserMoney") + 1;
        store.setInt("UserMoney", money);
        for (const char* key : {"MapLevel", "AttackBonusLevel", "lockMaps"})
            store.setInt(key, store.getInt(key) + 1);
        const tb::Result<void> saved = store.save();
        tb::fuzz::require(saved.ok(), "a store that opened takes a save: " + saved.error());
    }
    for (const std::string& line : log.lines())
        tb::fuzz::require(line.find("preferences: ") == 0, "every line names the store: " + line);

    // The save left a sound store that holds it (values it ignored may still be ignored).
    tb::LogCapture reopenLog;
    const tb::PreferenceStore reopened = tb::PreferenceStore::open(file);
    for (const std::string& line : reopenLog.lines())
        tb::fuzz::require(line.find("preferences: ignoring key") == 0,
                          "the saved store opens without trouble: " + line);
    tb::fuzz::require(reopened.getInt("UserMoney") == money, "the saved store holds the save");
    return 0;
}
