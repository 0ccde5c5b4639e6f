/*
 * Checks an assets folder by really loading its templates and scenes and gathering the problems
 * found. validateAssets reads the project settings first, because the loader is built with them,
 * then lists the files and loads each into a scratch scene. checkAssets prints the outcome and
 * turns it into a status number.
 */
#include "engine/assets/asset_validator.hpp"

#include <algorithm>
#include <ostream>

#include "engine/assets/asset_cache.hpp"
#include "engine/assets/generated/generated_catalogue.hpp"
#include "engine/assets/generated_asset_kinds.hpp"
#include "engine/assets/project_settings.hpp"
#include "engine/assets/scene_loader.hpp"

namespace tb {
namespace {

constexpr const char* kProjectFile = "project.json";
constexpr const char* kTemplateFolder = "templates";

struct AuthoredFiles {
    std::vector<std::string> templates;  // names, "maps/map1"
    std::vector<std::string> scenes;     // paths below the folder
};

// A folder that cannot be opened gives empty lists and one error, so the caller can carry on with
// the scenes it needs.
AuthoredFiles findFiles(const std::filesystem::path& dir, AssetErrors& errors) {
    namespace fs = std::filesystem;
    AuthoredFiles out;
    std::error_code ec;
    fs::recursive_directory_iterator it(dir, ec), end;
    if (ec) {
        errors.add(dir.string(), "", "cannot read the assets folder: " + ec.message());
        return out;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) {
            errors.add(dir.string(), "", "cannot read the assets folder: " + ec.message());
            break;
        }
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        const std::string relative = fs::relative(it->path(), dir).generic_string();
        const std::string prefix = std::string(kTemplateFolder) + "/";
        // Only the file at the top of the folder is skipped, since the whole relative path is
        // compared; a project.json in a subfolder counts as a scene.
        if (relative == kProjectFile) continue;
        if (relative.rfind(prefix, 0) == 0) {
            // Cuts the folder prefix and the five characters of ".json":
            // "templates/maps/map1.json" has 24 characters, and 24 - 10 - 5 leaves the 9 of
            // "maps/map1".
            out.templates.push_back(
                relative.substr(prefix.size(), relative.size() - prefix.size() - 5));
        } else {
            out.scenes.push_back(relative);
        }
    }
    // Directory iteration has no specified order; sorting keeps the order of the report the same
    // from run to run.
    std::sort(out.templates.begin(), out.templates.end());
    std::sort(out.scenes.begin(), out.scenes.end());
    return out;
}

}  // namespace

std::vector<AssetError> validateAssets(const std::filesystem::path& dir,
                                       const AssetResolver& assets,
                                       std::span<const SceneNeeds> needs) {
    AssetErrors errors;
    LoadedSettings settings = loadProjectSettings(dir / kProjectFile, kProjectFile);
    errors.append(settings.errors);
    AuthoredFiles files = findFiles(dir, errors);
    // A needed scene that is not there is checked too, so that its absence is reported.
    for (const SceneNeeds& n : needs) {
        // The search also sees names added by earlier rounds, so a scene needed twice is added
        // once.
        if (std::find(files.scenes.begin(), files.scenes.end(), n.file) == files.scenes.end())
            files.scenes.push_back(n.file);
    }
    SceneLoader loader(dir, assets, settings.settings);
    const LoadOptions check{.fetchAssets = false, .activate = false};
    for (const std::string& name : files.templates) {
        // Each file gets a new scene, so objects left by one cannot affect the check of the next.
        Scene scratch;
        std::vector<AssetError> found;
        loader.loadTemplate(scratch, name, found, check);
        errors.append(found);
    }
    for (const std::string& file : files.scenes) {
        Scene scratch;
        LoadOptions options = check;
        const auto need = std::find_if(needs.begin(), needs.end(),
                                       [&](const SceneNeeds& n) { return n.file == file; });
        // This points into the caller's span, which must stay alive during the load. If two
        // entries name the same file, the first one is used.
        if (need != needs.end()) options.needs = &*need;
        errors.append(loader.loadScene(scratch, file, options).errors);
    }
    return errors.list();
}

std::vector<AssetError> validateAssets(const std::filesystem::path& dir,
                                       std::span<const SceneNeeds> needs) {
    // The cache is declared before the resolver whose kinds are set up from it, so it is destroyed
    // after it.
    AssetCache cache;
    addGeneratedAssets(cache);
    AssetResolver assets;
    addGeneratedAssetKinds(assets, cache);
    return validateAssets(dir, assets, needs);
}

namespace {

// Returns 0 when there are no problems and 1 otherwise, whatever their number.
int report(const std::filesystem::path& dir, const std::vector<AssetError>& errors,
           std::ostream& out) {
    for (const AssetError& e : errors)
        out << toString(e) << "\n";
    if (errors.empty()) {
        out << "assets in " << dir.string() << ": no problems\n";
        return 0;
    }
    out << "assets in " << dir.string() << ": " << errors.size()
        << (errors.size() == 1 ? " problem\n" : " problems\n");
    return 1;
}

}  // namespace

int checkAssets(const std::filesystem::path& dir, const AssetResolver& assets, std::ostream& out,
                std::span<const SceneNeeds> needs) {
    return report(dir, validateAssets(dir, assets, needs), out);
}

int checkAssets(const std::filesystem::path& dir, std::ostream& out,
                std::span<const SceneNeeds> needs) {
    return report(dir, validateAssets(dir, needs), out);
}

}  // namespace tb
