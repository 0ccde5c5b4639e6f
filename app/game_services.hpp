#pragma once
// Everything a game scene runs on, chosen for the run: physics, audio (the sound card, or silent
// recorded audio headless), input, the preference store, the UI's pointer routing, the ads
// service, and drawing (a window, offscreen frames for screenshots, or nothing headless).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/command_line.hpp"
#include "app/start_up.hpp"
#include "engine/assets/asset_cache.hpp"
#include "engine/assets/asset_resolver.hpp"
#include "engine/assets/project_settings.hpp"
#include "engine/core/result.hpp"
#include "engine/core/scene.hpp"
#include "engine/platform/data_folder_lock.hpp"
#include "engine/platform/sdl_window.hpp"

namespace tb {

class RenderSystem;

struct GameServices {
    std::filesystem::path assetsDir;
    AssetCache assets;
    AssetResolver resolver;
    ProjectSettings project;
    std::unique_ptr<SdlWindow> window;
    RenderSystem* render = nullptr;  // owned by the scene; null when nothing is drawn
    // Held while the run saves into the data folder; another running copy keeps it from that.
    std::optional<DataFolderLock> folderLock;
};

// The assets folder: $TB_ASSET_DIR when set, otherwise the one the game was built with.
std::filesystem::path assetsDirectory();

// Fills `services` and gives `scene` its systems. A problem that ends the run (a broken project
// file, or headless, a data folder another running copy of the game saves into) is a failure
// with its message; a missing display or sound card only falls back, with a log line, and a
// windowed run beside another copy plays on without saving.
Result<void> setUpServices(Scene& scene, const Options& options, GameServices& services);
// The same set-up as steps of a start-up, the slow ones (the sound device, the window and its
// graphics) steps of their own. `scene`, `options` and `services` outlive the steps.
void addServiceSteps(StartUp& startUp, Scene& scene, const Options& options,
                     GameServices& services);

}  // namespace tb
