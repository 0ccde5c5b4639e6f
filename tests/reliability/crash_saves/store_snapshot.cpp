/*
 * Looks at a store in two ways: through PreferenceStore, for the values and messages that opening
 * it gives, and as plain files, for its bytes and what lies beside it. Callers compare these
 * snapshots from before and after a run.
 */
#include "tests/reliability/crash_saves/store_snapshot.hpp"

#include <fstream>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/platform/preference_store.hpp"
#include "game/flow/saved_progress.hpp"

namespace reliability {
namespace fs = std::filesystem;

OpenedStore openStore(const fs::path& file, std::span<const std::string_view> keys) {
    // The capture must exist before the open, or the messages of opening would be missed.
    tb::LogCapture log;
    const tb::PreferenceStore store = tb::PreferenceStore::open(file);
    OpenedStore opened{{}, log.lines()};
    for (std::string_view key : keys) {
        // A missing key is left out instead of getting a default, so holdsAWholeSave can go by the
        // number of entries.
        if (store.hasKey(key)) opened.contents[std::string(key)] = store.getInt(key);
    }
    return opened;
}

std::vector<std::string_view> savedKeys() {
    namespace keys = game::progress_keys;
    std::vector<std::string_view> all = {
        keys::AttackBonusLevel, keys::DefenseBonusLevel, keys::SpeedBonusLevel,
        keys::MoneyBonusLevel,  keys::UserMoney,         keys::TankLevel,
        keys::BombCount,        keys::TankHealth[0],     keys::TankHealth[1],
        keys::TankHealth[2],    keys::MapLevel,          keys::lockMaps};
    all.insert(all.end(), keys::TankOwned.begin(), keys::TankOwned.end());
    return all;
}

bool holdsAWholeSave(const StoreContents& contents) {
    return contents.count(std::string(game::progress_keys::AttackBonusLevel)) &&
           contents.size() >= 12;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : " | ") + line;
    return text;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool damagedCopiesIn(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) return true;
    }
    return false;
}

bool hotJournal(const fs::path& store) {
    // The suffix joins the file name itself: prefs.db gives prefs.db-journal in the same folder.
    return fs::exists(store.string() + "-journal");
}

std::string firstLineWith(const std::string& text, std::string_view what) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(what) != std::string::npos) return line;
    }
    return {};
}

}  // namespace reliability
