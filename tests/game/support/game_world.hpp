#pragma once
// A headless game scene for tests: physics, silent recorded audio, input, the UI's pointer
// routing, a recorded renderer and a preference store in a fresh temporary folder, with every
// component class registered. Frames run on the real clock with a fixed frame time.
#include <filesystem>
#include <memory>

#include "engine/assets/asset_cache.hpp"
#include "engine/audio/null_audio.hpp"
#include "engine/core/scene.hpp"
#include "engine/platform/preference_store.hpp"

namespace game::testing {

class GameWorld {
public:
    GameWorld();
    ~GameWorld();

    tb::Scene& scene() { return *scene_; }
    tb::AssetCache& assets() { return assets_; }
    tb::NullAudio& audio() { return *audio_; }
    tb::PreferenceStore& store();
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Frames of `dt` until `seconds` of real time have passed.
    void run(double seconds, double dt = 1.0 / 60.0);
    void frames(int count, double dt = 1.0 / 60.0);

private:
    std::filesystem::path dataDir_;
    tb::AssetCache assets_;
    tb::NullAudio* audio_ = nullptr;
    std::unique_ptr<tb::Scene> scene_;
};

}  // namespace game::testing
