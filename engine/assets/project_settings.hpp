#pragma once
// Settings of the whole game as authored in assets/project.json: the names of the 32 collision
// layers, which layers collide with which, and the fixed physics step. Physics reads the
// matrix; the scene files may name layers instead of numbering them.
//
// {
//   "fixedStep": 0.02,
//   "layers": ["Default", "Layer 1", ... 32 names],
//   "collisions": ["1111...", ... 32 rows of 32 '1' or '0']   row i, column j: layers i and j
// }
// "collisions" may be left out (everything collides); when given it must be symmetric.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/asset_error.hpp"
#include "engine/assets/json_value.hpp"
#include "engine/core/math.hpp"

namespace tb {

struct ProjectSettings {
    static constexpr int kLayerCount = 32;

    // "Default", then "Layer 1" to "Layer 31" until named otherwise.
    std::array<std::string, kLayerCount> layerNames = defaultLayerNames();
    // Bit j of row i: layers i and j collide. Everything collides until told otherwise.
    std::array<std::uint32_t, kLayerCount> collisionRows = allCollide();
    double fixedStep = 0.02;

    std::optional<int> layer(std::string_view name) const;
    bool collides(int a, int b) const;
    // Sets both cells (a, b) and (b, a).
    void setCollides(int a, int b, bool collide);
    // The layers that `layer` collides with.
    LayerMask collisionMask(int layer) const;

    friend bool operator==(const ProjectSettings&, const ProjectSettings&) = default;

private:
    static std::array<std::string, kLayerCount> defaultLayerNames();
    static std::array<std::uint32_t, kLayerCount> allCollide();
};

struct LoadedSettings {
    ProjectSettings settings;  // the defaults stand in for whatever could not be read
    std::vector<AssetError> errors;
};

LoadedSettings readProjectSettings(const Json& document, const std::string& label);
LoadedSettings loadProjectSettings(const std::filesystem::path& file,
                                   const std::string& label = "project.json");
Json toJson(const ProjectSettings& settings);

}  // namespace tb
