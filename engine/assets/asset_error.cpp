/*
 * Formats problems and the JSON paths inside them, and collects problems in the order they are
 * first met, dropping repeats.
 */
#include "engine/assets/asset_error.hpp"

namespace tb {

std::string toString(const AssetError& error) {
    std::string out = error.file + ": ";
    if (!error.path.empty()) out += error.path + ": ";
    return out + error.reason;
}

void AssetErrors::add(AssetError error) {
    std::string key = error.file;
    // The null separators keep the parts distinct: "ab" with "c" and "a" with "bc" give different
    // keys.
    key.append(1, '\0').append(error.path).append(1, '\0').append(error.reason);
    if (seen_.insert(std::move(key)).second) list_.push_back(std::move(error));
}

void AssetErrors::append(const std::vector<AssetError>& errors) {
    for (const AssetError& e : errors)
        add(e);
}

std::string memberPath(std::string_view base, std::string_view key) {
    if (base.empty()) return std::string(key);
    return std::string(base) + "." + std::string(key);
}

// Base "objects" and index 2 give "objects[2]".
std::string indexPath(std::string_view base, std::size_t index) {
    return std::string(base) + "[" + std::to_string(index) + "]";
}

}  // namespace tb
