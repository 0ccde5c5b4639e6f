#pragma once
// Reading authored JSON.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_error.hpp"
#include "engine/assets/json_value.hpp"

namespace tb {

// Empty, with an error for `label`, when the file cannot be read or is not valid JSON (the
// message gives the line and column).
std::optional<Json> readJsonFile(const std::filesystem::path& path, const std::string& label,
                                 AssetErrors& errors);
std::optional<Json> parseJson(std::string_view text, const std::string& label, AssetErrors& errors);

// A value as a message quotes it: scalars as written ("three", 1.5, true), others by kind.
std::string describeJson(const Json& value);

}  // namespace tb
