/*
 * Keeps recipes and their results on one shelf per C++ type, so a mesh and an image may share a
 * name. Results are held as pointers to const void; the header's templates pass the type as the
 * key and cast back to that same type. getErased builds on first request and stores the result,
 * while builtErased only looks.
 */
#include "engine/assets/asset_cache.hpp"

#include "engine/core/log.hpp"

namespace tb {

void AssetCache::defineErased(std::type_index type, std::string name, ErasedBuilder build) {
    shelves_[type][std::move(name)] = Entry{std::move(build), nullptr, false};
}

bool AssetCache::hasEntry(std::type_index type, std::string_view name) const {
    const auto shelf = shelves_.find(type);
    return shelf != shelves_.end() && shelf->second.find(name) != shelf->second.end();
}

std::shared_ptr<const void> AssetCache::getErased(std::type_index type, std::string_view kind,
                                                  std::string_view name) {
    const std::string what = std::string(kind) + " '" + std::string(name) + "'";
    const auto shelf = shelves_.find(type);
    // The placeholder iterator is never compared, because the next test checks for a missing shelf
    // first.
    const auto found = shelf == shelves_.end() ? Shelf::iterator{} : shelf->second.find(name);
    if (shelf == shelves_.end() || found == shelf->second.end()) {
        log::error("asset cache: no recipe for " + what);
        return nullptr;
    }
    Entry* entry = &found->second;
    if (entry->built) return entry->built;
    if (entry->building) {
        log::error("asset cache: " + what + " needs itself to be built");
        return nullptr;
    }
    // A recipe may ask the cache for other assets while it runs. If A needs B and B needs A, the
    // inner request for A finds this flag set and gets null instead of recursing without end.
    entry->building = true;
    std::shared_ptr<const void> built = entry->build();
    entry->building = false;
    entry->built = built;
    return built;
}

std::shared_ptr<const void> AssetCache::builtErased(std::type_index type,
                                                    std::string_view name) const {
    const auto shelf = shelves_.find(type);
    if (shelf == shelves_.end()) return nullptr;
    const auto found = shelf->second.find(name);
    return found == shelf->second.end() ? nullptr : found->second.built;
}

std::vector<std::string> AssetCache::namesErased(std::type_index type) const {
    std::vector<std::string> list;
    const auto shelf = shelves_.find(type);
    if (shelf == shelves_.end()) return list;
    for (const auto& [name, entry] : shelf->second)
        list.push_back(name);
    return list;
}

}  // namespace tb
