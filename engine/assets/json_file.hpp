#pragma once
// Reading authored JSON.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_error.hpp"
#include "engine/assets/json_value.hpp"
#include "engine/core/result.hpp"

namespace tb {

// Every JSON file of the game is read here, under one rule: comments are allowed, sizes and depths
// are limited. A failure says why the file cannot be read or is not valid JSON (with the line and
// column); the caller names the file (see valueOrReport).
Result<Json> readJsonFile(const std::filesystem::path& path);
Result<Json> parseJson(std::string_view text);

// A value as a message quotes it: scalars as written ("three", 1.5, true), others by kind.
std::string describeJson(const Json& value);

}  // namespace tb
