#pragma once
// A headless game scene for tests: physics, silent recorded audio, input, the UI's pointer
// routing, a recorded renderer and a preference store in a fresh temporary folder, with every
// component class registered. Frames run on the real clock with a fixed frame time.
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/assets/asset_cache.hpp"
#include "engine/assets/scene_loader.hpp"
#include "engine/audio/null_audio.hpp"
#include "engine/core/scene.hpp"
#include "engine/platform/preference_store.hpp"

namespace game::testing {

// The frame time the tests' worlds run at unless they say otherwise.
inline constexpr double kFrame = 1.0 / 60.0;
// The project's "Terrain" layer, where the ground's colliders lie.
inline constexpr int kTerrainLayer = 16;

class GameWorld {
public:
    GameWorld();
    ~GameWorld();

    tb::Scene& scene() { return *scene_; }
    const tb::Scene& scene() const { return *scene_; }
    tb::AssetCache& assets() { return assets_; }
    tb::NullAudio& audio() { return *audio_; }
    tb::PreferenceStore& store();
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // A loader of the game's own assets folder, with its generated assets and its project's
    // layer names.
    tb::SceneLoader gameLoader();
    // Loads the game's own scene, assets/scenes/main.json, as the game does, with the project's
    // collision matrix in the physics. A load problem fails the test. Runs no frame.
    void loadGameScene();
    // Asset errors, one per line; empty when there are none.
    static std::string problemsOf(std::span<const tb::AssetError> errors);

    // Frames of `dt` until `seconds` of real time have passed.
    void run(double seconds, double dt = kFrame);
    void frames(int count, double dt = kFrame);

    // An object by its name, or by a path of names down from an object so named
    // ("SelectPanel/Upgrades/Attack/Buy"), the first in scene order, active or not. A missing
    // one fails the test.
    tb::SceneObject& object(std::string_view path) const;
    template <class T>
    T& component(std::string_view path) const {
        T* c = object(path).getComponent<T>();
        if (!c) fail("no such component on " + std::string(path));
        return *c;
    }
    bool shown(std::string_view path) const { return object(path).activeInHierarchy(); }

protected:
    // Fails the test and ends it.
    [[noreturn]] static void fail(const std::string& why);

private:
    std::filesystem::path dataDir_;
    tb::AssetCache assets_;
    tb::NullAudio* audio_ = nullptr;
    std::unique_ptr<tb::Scene> scene_;
};

}  // namespace game::testing
