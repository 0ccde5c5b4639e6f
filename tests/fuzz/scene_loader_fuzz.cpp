// Scene and template files as an author's slip or an edited install can leave them: each input
// is read as a scene and, written to the assets folder, as a template; whatever loads is
// activated and plays one frame in a headless game scene with every game component known.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_cache.hpp"
#include "engine/assets/generated/generated_catalogue.hpp"
#include "engine/assets/generated_asset_kinds.hpp"
#include "engine/assets/json_file.hpp"
#include "engine/assets/project_settings.hpp"
#include "engine/assets/scene_loader.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_audio.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_system.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/game_components.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {
namespace fs = std::filesystem;

// Each input takes two routes: its text is loaded straight into a scene, and it is stored as the
// template of this name and loaded from disk. Both routes use a fresh scene and a fresh loader,
// but share one assets folder and asset cache that last as long as the process. Every reported
// problem must name a file and a reason, and a result is played for a frame just when it loaded
// without errors.
constexpr const char* kFuzzedTemplate = "fuzzed";

// An assets folder holding the game's templates and those of the game's test scenes, so
// references to them resolve, and the template under test.
struct AssetsFolder {
    fs::path root;
    tb::AssetCache cache;
    tb::ProjectSettings settings;

    // The process id in the folder name keeps fuzzers running side by side out of each other's
    // files, and remove_all clears what an earlier process with the same id may have left, for
    // instance after an abort.
    AssetsFolder() {
        root = fs::temp_directory_path() / ("tb-fuzz-assets-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "templates");
        const fs::path source(TB_ASSET_DIR);
        const fs::path fixtures = source.parent_path() / "tests/game/fixtures";
        // The order counts: overwrite_existing lets a later folder replace a template of the same
        // name, so the fixtures win over the game's own templates.
        for (const fs::path& folder :
             {source / "templates", fixtures / "enemies/templates", fixtures / "weapons/templates",
              fixtures / "vehicles/templates"}) {
            for (const auto& entry : fs::directory_iterator(folder))
                fs::copy(entry.path(), root / "templates" / entry.path().filename(),
                         fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        }
        // Only templates are copied into root, so the settings are read from the source folder.
        settings = tb::loadProjectSettings(source / "project.json").settings;
        tb::addGeneratedAssets(cache);
    }
    // The error_code overload reports a failed removal instead of throwing, as an exception
    // leaving a destructor would end the process.
    ~AssetsFolder() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

// Built on the first call and kept for all inputs, so the templates are copied once per process. A
// broken property aborts, which skips the destructor and leaves the folder behind.
AssetsFolder& assets() {
    static AssetsFolder folder;
    return folder;
}

// The systems a game scene has, with silent and recording backends.
std::unique_ptr<tb::Scene> gameScene(tb::AssetCache& cache) {
    auto scene = std::make_unique<tb::Scene>();
    scene->addSystem(std::make_unique<tb::PhysicsWorld>());
    // The sound lookup holds a reference to the cache, so the cache must outlive the scene.
    scene->addSystem(std::make_unique<tb::AudioSystem>(
        std::make_unique<tb::NullAudio>(),
        [&cache](std::string_view name) { return cache.get<tb::SoundData>(name); }));
    scene->addSystem(std::make_unique<tb::InputSystem>());
    scene->addSystem(std::make_unique<tb::Preferences>(tb::PreferenceStore::open(":memory:")));
    scene->addSystem(std::make_unique<tb::UiSystem>(*scene));
    scene->addSystem(
        std::make_unique<tb::RenderSystem>(std::make_unique<tb::NullRenderer>(), cache));
    return scene;
}

// The asset kinds have to be added before the resolver is moved into the loader. They refer to the
// folder's cache, so scenes made for different inputs share its assets.
tb::SceneLoader loaderFor(AssetsFolder& folder) {
    tb::AssetResolver resolver;
    tb::addGeneratedAssetKinds(resolver, folder.cache);
    return tb::SceneLoader(folder.root, std::move(resolver), folder.settings);
}

void requireClearMessages(const std::vector<tb::AssetError>& errors) {
    for (const tb::AssetError& e : errors) {
        tb::fuzz::require(!e.file.empty(), "a problem names its file: " + tb::toString(e));
        tb::fuzz::require(!e.reason.empty(), "a problem says what is wrong: " + tb::toString(e));
    }
}

void playAFrame(tb::Scene& scene) {
    scene.step(1.0 / 60.0);
}

}  // namespace

// libFuzzer calls this once before the first input. The components must be registered before a
// loader meets their names, and calling assets() here does the copying outside the first input's
// run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tb::log::setQuiet(true);
    game::registerGameComponents();
    assets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    AssetsFolder& folder = assets();
    tb::LogCapture quiet;  // keeps the components' log lines off the fuzzer's output

    tb::AssetErrors parseErrors;
    // This parse decides which demands apply; the loader is then given the raw text again and does
    // its own reading. Valid JSON may still be a bad scene, so errors are allowed there, while
    // text that fails to parse must leave at least one.
    if (const std::optional<tb::Json> document =
            tb::valueOrReport(tb::parseJson(text), "fuzz.json", parseErrors)) {
        const std::unique_ptr<tb::Scene> scene = gameScene(folder.cache);
        tb::SceneLoader loader = loaderFor(folder);
        const tb::LoadResult loaded = loader.loadSceneText(*scene, text, "fuzz.json");
        requireClearMessages(loaded.errors);
        if (loaded.ok()) playAFrame(*scene);
    } else {
        tb::fuzz::require(!parseErrors.empty(), "text that is not JSON is reported");
        requireClearMessages(parseErrors.list());
    }

    {
        // The enclosing block closes the stream, so the whole text is on disk before the loader
        // opens the file. Opening it truncates the previous input's template, and binary mode
        // keeps the bytes as they came.
        std::ofstream out(folder.root / "templates" / (std::string(kFuzzedTemplate) + ".json"),
                          std::ios::binary);
        out << text;
    }
    // The template route runs even when the text was not JSON, since the loader must also report
    // an unreadable file. The new scene keeps objects of the first route out of it.
    const std::unique_ptr<tb::Scene> scene = gameScene(folder.cache);
    tb::SceneLoader loader = loaderFor(folder);
    std::vector<tb::AssetError> errors;
    tb::SceneObject* stored = loader.loadTemplate(*scene, kFuzzedTemplate, errors);
    requireClearMessages(errors);
    // A null result needs at least one error. A template may also come back together with errors;
    // that passes here but is not played below.
    tb::fuzz::require(stored || !errors.empty(), "a template that does not load says why");
    if (stored && errors.empty()) {
        // The loaded template is instantiated first, so the frame runs with a live copy in the
        // scene.
        scene->instantiate(*stored);
        playAFrame(*scene);
    }
    return 0;
}
