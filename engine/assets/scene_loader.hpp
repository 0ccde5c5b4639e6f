#pragma once
// Loads scene files and template files (see docs/scene-format.md) into a Scene, through the
// component registry: no component parses its own data.
//
// A load runs in passes: every object is made inactive, named, placed and given its components;
// then references are resolved (all objects exist by then) and every field is set; then each
// class's checks run; then the objects are activated in scene order, so Awake and OnEnable see
// the finished scene. Problems are collected, each with file, JSON path and reason, and returned
// together; a broken file never crashes. With any problem nothing is activated.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_error.hpp"
#include "engine/assets/asset_resolver.hpp"
#include "engine/assets/project_settings.hpp"
#include "engine/core/scene.hpp"

namespace tb {

struct SceneNeeds;

struct LoadOptions {
    // Off: asset names are checked but nothing is built (validation).
    bool fetchAssets = true;
    // Off: everything stays inactive, as after a load with problems (validation, tools).
    bool activate = true;
    // What a scene document must hold (see scene_needs.hpp); templates ignore it.
    const SceneNeeds* needs = nullptr;
};

struct LoadResult {
    std::vector<SceneObject*> roots;  // the file's top-level objects, in file order
    std::vector<AssetError> errors;
    bool ok() const { return errors.empty(); }
};

class SceneLoad;

class SceneLoader {
public:
    // Templates are read from `assetsDir`/templates/NAME.json, once per loader. Layer names in
    // the files are those of `settings`.
    SceneLoader(std::filesystem::path assetsDir, AssetResolver assets,
                ProjectSettings settings = {});

    // Loads `file` (relative to the assets folder) beside whatever the scene holds.
    LoadResult loadScene(Scene& scene, const std::string& file, LoadOptions options = {});
    // The same load in parts, for a caller that spreads it over several turns (SceneLoad).
    SceneLoad startLoad(Scene& scene, const std::string& file, LoadOptions options = {});
    // The same for a scene file's text that is at hand already; `label` names it in messages.
    LoadResult loadSceneText(Scene& scene, std::string_view text, const std::string& label,
                             LoadOptions options = {});
    // The stored tree of a template in the scene's templates (see SceneTemplates), loaded from
    // its file first when the scene does not have it yet. Null when there is no such template.
    SceneObject* loadTemplate(Scene& scene, std::string_view name, std::vector<AssetError>& errors,
                              LoadOptions options = {});

    const std::filesystem::path& assetsDir() const { return dir_; }
    const AssetResolver& assets() const { return assets_; }
    const ProjectSettings& settings() const { return settings_; }

    // A template file as read, kept for the loader's life (engine/assets/template_file.hpp).
    struct TemplateFile;
    // Null for a name that cannot be a template's ("", "../x").
    const TemplateFile* templateFile(std::string_view name);

private:
    friend class LoadJob;
    // As loadTemplate, for references met while loading: a missing template is the
    // referring file's problem, not reported here.
    SceneObject* prototype(Scene& scene, std::string_view name, AssetErrors& errors,
                           LoadOptions options);

    std::filesystem::path dir_;
    AssetResolver assets_;
    ProjectSettings settings_;
    // Shared by copies of the loader: a file once read stays as it was read.
    std::map<std::string, std::shared_ptr<const TemplateFile>, std::less<>> templates_;
};

// One scene document's load, a part at a time: the file read, its objects built a few steps at a
// time (a key of an object, or a template copy), its fields set a few at a time (a field may
// build a mesh or a picture, or read a template), the checks, and the waking. Driven to its end
// it is loadScene: the same objects, fields and problems.
class SceneLoad {
public:
    SceneLoad(SceneLoad&&) noexcept;
    SceneLoad& operator=(SceneLoad&&) noexcept;
    ~SceneLoad();

    // Does the next part of the load, at most `steps` building steps or fields where objects
    // are built or fields set; true once the load is over (also when it failed: see result()).
    bool advance(std::size_t steps = 16);
    bool done() const;
    // What the load made and its problems, once done.
    LoadResult result() const;

private:
    friend class SceneLoader;
    struct State;
    explicit SceneLoad(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;  // held in one place: the load's passes point into it
};

}  // namespace tb
