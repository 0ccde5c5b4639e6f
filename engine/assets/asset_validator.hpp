#pragma once
// Checks every authored file under the assets folder, the way the game would load it, and
// collects every problem: project.json, each template under templates/, and every other JSON
// file as a scene. Nothing is activated and no asset is built; only names are checked.
#include <filesystem>
#include <iosfwd>
#include <vector>

#include "engine/assets/asset_error.hpp"
#include "engine/assets/asset_resolver.hpp"

namespace tb {

std::vector<AssetError> validateAssets(const std::filesystem::path& dir,
                                       const AssetResolver& assets);
// With the asset kinds of the generated catalogue.
std::vector<AssetError> validateAssets(const std::filesystem::path& dir);

// `towerbreaker --check-assets`: prints every problem and a closing line to `out`; the exit
// code, 0 when there is none and 1 otherwise.
int checkAssets(const std::filesystem::path& dir, const AssetResolver& assets, std::ostream& out);
int checkAssets(const std::filesystem::path& dir, std::ostream& out);

}  // namespace tb
