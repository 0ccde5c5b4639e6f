/*
 * Drives loads from reading to waking. A scene load is a state machine, SceneLoad, that moves
 * through its stages one call at a time; loadScene and loadSceneText simply run it until it is
 * over. Templates take a shorter way through prototype, which returns the tree the scene already
 * stores or builds one from a file cached in the loader. Both ways leave the building itself to
 * LoadJob.
 */
#include "engine/assets/scene_loader.hpp"

#include <functional>
#include <limits>
#include <optional>

#include "engine/assets/json_file.hpp"
#include "engine/assets/load_job.hpp"
#include "engine/assets/scene_templates.hpp"
#include "engine/assets/template_file.hpp"

namespace tb {
namespace {

// Template names are paths below templates/, without the extension: "shell", "maps/map1".
bool validTemplateName(std::string_view name) {
    // "maps/map1" passes as the parts "maps" and "map1". "a/" fails on the empty part after its
    // slash and "../x" on its first part, since the name becomes part of a file path.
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

}  // namespace

struct SceneLoad::State {
    enum class Stage { Read, Begin, Build, Fields, Wake, Done };

    State(SceneLoader& loader, Scene& scene, std::string label, std::function<Result<Json>()> read,
          LoadOptions options)
        : loader(loader),
          scene(scene),
          label(std::move(label)),
          read(std::move(read)),
          options(options) {}

    // Loader and scene are held by reference, so both must outlive the load.
    SceneLoader& loader;
    Scene& scene;
    std::string label;
    std::function<Result<Json>()> read;
    LoadOptions options;
    Stage stage = Stage::Read;
    AssetErrors errors;
    std::optional<Json> document;
    std::optional<LoadJob> job;
    std::vector<SceneObject*> roots;
};

SceneLoad::SceneLoad(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defined here, where State is complete, because unique_ptr needs the full type to delete it. A
// moved-from SceneLoad has no state, so it may only be destroyed or assigned to.
SceneLoad::SceneLoad(SceneLoad&&) noexcept = default;
SceneLoad& SceneLoad::operator=(SceneLoad&&) noexcept = default;
SceneLoad::~SceneLoad() = default;

// Runs one stage per call; `steps` limits only Build and Fields, which stay current until LoadJob
// reports them finished. Even with an unlimited count a readable scene takes at least five calls:
// Read, Begin, Build, Fields and Wake. An unreadable one goes from Read straight to Done.
bool SceneLoad::advance(std::size_t steps) {
    using Stage = State::Stage;
    State& s = *state_;
    switch (s.stage) {
        case Stage::Read:
            s.document = valueOrReport(s.read(), s.label, s.errors);
            s.stage = s.document ? Stage::Begin : Stage::Done;
            break;
        case Stage::Begin:
            s.job.emplace(s.loader, s.scene, s.options, s.errors);
            s.job->beginScene(*s.document, s.label);
            s.stage = Stage::Build;
            break;
        case Stage::Build:
            if (!s.job->buildScene(steps)) break;
            s.roots = s.job->sceneRoots();
            s.stage = Stage::Fields;
            break;
        case Stage::Fields:
            if (s.job->setFields(steps)) s.stage = Stage::Wake;
            break;
        case Stage::Wake:
            // Comes before activate, so that a missing component counts among the problems that
            // keep the scene inactive.
            if (s.options.needs && s.document->is_object()) s.job->checkNeeds(*s.options.needs);
            s.job->activate(s.roots);
            s.job.reset();
            s.document.reset();
            s.stage = Stage::Done;
            break;
        case Stage::Done:
            break;
    }
    return done();
}

bool SceneLoad::done() const {
    return state_->stage == State::Stage::Done;
}

LoadResult SceneLoad::result() const {
    return {state_->roots, state_->errors.list()};
}

namespace {

LoadResult loadToEnd(SceneLoad load) {
    while (!load.advance(std::numeric_limits<std::size_t>::max())) {
    }
    return load.result();
}

}  // namespace

SceneLoader::SceneLoader(std::filesystem::path assetsDir, AssetResolver assets,
                         ProjectSettings settings)
    : dir_(std::move(assetsDir)), assets_(std::move(assets)), settings_(std::move(settings)) {}

LoadResult SceneLoader::loadScene(Scene& scene, const std::string& file, LoadOptions options) {
    return loadToEnd(startLoad(scene, file, options));
}

SceneLoad SceneLoader::startLoad(Scene& scene, const std::string& file, LoadOptions options) {
    return SceneLoad(std::make_unique<SceneLoad::State>(
        *this, scene, file, [path = dir_ / file] { return readJsonFile(path); }, options));
}

LoadResult SceneLoader::loadSceneText(Scene& scene, std::string_view text, const std::string& label,
                                      LoadOptions options) {
    // The lambda keeps only a view of the text, which is enough because the load ends before this
    // call returns.
    return loadToEnd(SceneLoad(std::make_unique<SceneLoad::State>(
        *this, scene, label, [text] { return parseJson(text); }, options)));
}

SceneObject* SceneLoader::loadTemplate(Scene& scene, std::string_view name,
                                       std::vector<AssetError>& errors, LoadOptions options) {
    AssetErrors found;
    SceneObject* root = prototype(scene, name, found, options);
    // A null `file` means the name itself is unusable, such as "../x"; otherwise the name is well
    // formed but no file exists for it.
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
    // Read problems are stored with the cached file, so each scene that builds the template
    // receives them.
    errors.append(file->errors);
    LoadJob job(*this, scene, options, errors);
    SceneObject& root = job.buildTemplate(name, *file);
    job.setFields();
    // No roots are handed over: a stored tree stays inactive until it is copied into play.
    job.activate({});
    return &root;
}

const SceneLoader::TemplateFile* SceneLoader::templateFile(std::string_view name) {
    if (!validTemplateName(name)) return nullptr;
    // Missing files are cached too, so a template file created later is not seen by this loader.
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
    // Moving the shared_ptr leaves the TemplateFile where it is, so `file` stays valid.
    templates_.emplace(std::string(name), std::move(read));
    return &file;
}

}  // namespace tb
