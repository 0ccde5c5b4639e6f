#pragma once
// A throw-away assets folder for one test: files written on demand, removed afterwards. It
// starts with the repository's project.json, so layer names are the game's.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tb::testing {

class AssetFolder {
public:
    AssetFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tb-assets-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
        path_ = pattern;
        std::filesystem::copy_file(std::filesystem::path(TB_ASSET_DIR) / "project.json",
                                   path_ / "project.json");
    }
    ~AssetFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    void write(const std::string& relative, std::string_view text) const {
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    void remove(const std::string& relative) const { std::filesystem::remove(path_ / relative); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tb::testing
