#pragma once
// What the crash harness reads from a store and its folder after a run: the saved keys as the
// store loads them, what opening it said, and the traces a cut save or a damaged file leaves.
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace reliability {

inline constexpr const char* kStoreName = "prefs.db";

using StoreContents = std::map<std::string, std::int32_t>;

struct OpenedStore {
    StoreContents contents;
    std::vector<std::string> log;  // what opening it said; a sound store says nothing
};

OpenedStore openStore(const std::filesystem::path& file, std::span<const std::string_view> keys);
// The game's twelve keys and the three ownership flags.
std::vector<std::string_view> savedKeys();
// Whether the contents hold a whole save of the game (its twelve keys at least).
bool holdsAWholeSave(const StoreContents& contents);

std::string readBytes(const std::filesystem::path& file);
bool damagedCopiesIn(const std::filesystem::path& folder);
// The rollback journal of a save under way, or of one that was cut short.
bool hotJournal(const std::filesystem::path& store);

std::string joined(const std::vector<std::string>& lines);
std::string firstLineWith(const std::string& text, std::string_view what);

}  // namespace reliability
