#include "engine/assets/scene_loader.hpp"

#include "engine/assets/json_file.hpp"
#include "engine/assets/load_job.hpp"
#include "engine/assets/scene_templates.hpp"
#include "engine/assets/template_file.hpp"

namespace tb {
namespace {

// Template names are paths below templates/, without the extension: "shell", "maps/map1".
bool validTemplateName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos)
        return false;
    std::string_view rest = name;
    while (true) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        rest.remove_prefix(slash + 1);
    }
}

LoadResult loadDocument(SceneLoader& loader, Scene& scene, const Json& document,
                        const std::string& label, LoadOptions options) {
    AssetErrors errors;
    LoadJob job(loader, scene, options, errors);
    std::vector<SceneObject*> roots = job.buildScene(document, label);
    job.setFields();
    if (options.needs && document.is_object()) job.checkNeeds(*options.needs);
    job.activate(roots);
    return {std::move(roots), errors.list()};
}

}  // namespace

SceneLoader::SceneLoader(std::filesystem::path assetsDir, AssetResolver assets,
                         ProjectSettings settings)
    : dir_(std::move(assetsDir)), assets_(std::move(assets)), settings_(std::move(settings)) {}

LoadResult SceneLoader::loadScene(Scene& scene, const std::string& file, LoadOptions options) {
    AssetErrors errors;
    const std::optional<Json> document = valueOrReport(readJsonFile(dir_ / file), file, errors);
    if (!document) return {{}, errors.list()};
    return loadDocument(*this, scene, *document, file, options);
}

LoadResult SceneLoader::loadSceneText(Scene& scene, std::string_view text, const std::string& label,
                                      LoadOptions options) {
    AssetErrors errors;
    const std::optional<Json> document = valueOrReport(parseJson(text), label, errors);
    if (!document) return {{}, errors.list()};
    return loadDocument(*this, scene, *document, label, options);
}

SceneObject* SceneLoader::loadTemplate(Scene& scene, std::string_view name,
                                       std::vector<AssetError>& errors, LoadOptions options) {
    AssetErrors found;
    SceneObject* root = prototype(scene, name, found, options);
    if (!root) {
        const TemplateFile* file = templateFile(name);
        found.add(file ? file->label : std::string(name), "",
                  file ? "no such template" : "cannot name a template file");
    }
    errors.insert(errors.end(), found.list().begin(), found.list().end());
    return root;
}

SceneObject* SceneLoader::prototype(Scene& scene, std::string_view name, AssetErrors& errors,
                                    LoadOptions options) {
    if (SceneObject* stored = SceneTemplates::of(scene).find(name)) return stored;
    const TemplateFile* file = templateFile(name);
    if (!file || !file->exists) return nullptr;
    errors.append(file->errors);
    LoadJob job(*this, scene, options, errors);
    SceneObject& root = job.buildTemplate(name, *file);
    job.setFields();
    job.activate({});
    return &root;
}

const SceneLoader::TemplateFile* SceneLoader::templateFile(std::string_view name) {
    if (!validTemplateName(name)) return nullptr;
    if (const auto it = templates_.find(name); it != templates_.end()) return it->second.get();
    auto read = std::make_shared<TemplateFile>();
    TemplateFile& file = *read;
    file.label = "templates/" + std::string(name) + ".json";
    const std::filesystem::path path = dir_ / file.label;
    std::error_code ec;
    file.exists = std::filesystem::is_regular_file(path, ec);
    if (file.exists) {
        AssetErrors errors;
        file.document = valueOrReport(readJsonFile(path), file.label, errors);
        file.errors = errors.list();
    }
    templates_.emplace(std::string(name), std::move(read));
    return &file;
}

}  // namespace tb
