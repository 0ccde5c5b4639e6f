#pragma once
// A template file as the scene loader read it, for the loader's own passes.
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/json_file.hpp"
#include "engine/assets/scene_loader.hpp"

namespace tb {

struct SceneLoader::TemplateFile {
    std::string label;  // "templates/shell.json"
    bool exists = false;
    std::optional<Json> document;
    std::vector<AssetError> errors;  // why an existing file could not be read
};

}  // namespace tb
