/*
 * Holds a pair of lookup functions for each asset kind and hands every question to the pair of the
 * kind named; an unregistered kind answers false or null.
 */
#include "engine/assets/asset_resolver.hpp"

namespace tb {

void AssetResolver::addKind(std::string kind, Kind lookup) {
    kinds_[std::move(kind)] = std::move(lookup);
}

bool AssetResolver::hasKind(std::string_view kind) const {
    return kinds_.find(kind) != kinds_.end();
}

// A kind registered without this function knows no names here, though hasKind still reports it.
bool AssetResolver::contains(std::string_view kind, std::string_view name) const {
    const auto it = kinds_.find(kind);
    return it != kinds_.end() && it->second.contains && it->second.contains(name);
}

std::shared_ptr<const void> AssetResolver::fetch(std::string_view kind,
                                                 std::string_view name) const {
    const auto it = kinds_.find(kind);
    if (it == kinds_.end() || !it->second.fetch) return nullptr;
    return it->second.fetch(name);
}

}  // namespace tb
