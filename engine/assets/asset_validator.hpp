#pragma once
// Checks every authored file under the assets folder, the way the game would load it, and
// collects every problem: project.json, each template under templates/, and every other JSON
// file as a scene. Nothing is activated and no asset is built; only names are checked. A scene
// that `needs` names must be there and hold what it lists.
#include <filesystem>
#include <iosfwd>
#include <span>
#include <vector>

#include "engine/assets/asset_error.hpp"
#include "engine/assets/asset_resolver.hpp"
#include "engine/assets/scene_needs.hpp"

namespace tb {

std::vector<AssetError> validateAssets(const std::filesystem::path& dir,
                                       const AssetResolver& assets,
                                       std::span<const SceneNeeds> needs = {});
// With the asset kinds of the generated catalogue.
std::vector<AssetError> validateAssets(const std::filesystem::path& dir,
                                       std::span<const SceneNeeds> needs = {});

// `towerbreaker --check-assets`: prints every problem and a closing line to `out`; the exit
// code, 0 when there is none and 1 otherwise.
int checkAssets(const std::filesystem::path& dir, const AssetResolver& assets, std::ostream& out,
                std::span<const SceneNeeds> needs = {});
int checkAssets(const std::filesystem::path& dir, std::ostream& out,
                std::span<const SceneNeeds> needs = {});

}  // namespace tb
