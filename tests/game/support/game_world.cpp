/*
 * Builds a scene with its engine systems but no window or sound device, and steps it with a frame
 * time the caller picks. The systems share one asset cache and a preference file in a temporary
 * folder that lives as long as the world. Loading and lookup problems go through one failure path
 * that records a test failure and throws.
 */
#include "tests/game/support/game_world.hpp"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/generated/generated_catalogue.hpp"
#include "engine/assets/project_settings.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/input/input_system.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/game_components.hpp"
#include "tests/game/support/fixture_files.hpp"

namespace game::testing {

namespace {

std::filesystem::path freshDirectory() {
    // Two random numbers in the name keep test processes that run side by side out of each other's
    // stores.
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() /
               ("tb-game-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

GameWorld::GameWorld() : dataDir_(freshDirectory()), scene_(std::make_unique<tb::Scene>()) {
    registerGameComponents();
    tb::addGeneratedAssets(assets_);
    auto audio = std::make_unique<tb::NullAudio>();
    // The pointer is taken before ownership moves to the audio system, and is good only while the
    // scene lives.
    audio_ = audio.get();
    scene_->addSystem(std::make_unique<tb::PhysicsWorld>());
    // These lookups capture `this`, which stays valid because a GameWorld can be neither copied
    // nor moved.
    scene_->addSystem(std::make_unique<tb::AudioSystem>(
        std::move(audio),
        [this](std::string_view name) { return assets_.get<tb::SoundData>(name); },
        [this](std::string_view name) { return assets_.get<tb::SoundLength>(name); }));
    scene_->addSystem(std::make_unique<tb::InputSystem>());
    scene_->addSystem(
        std::make_unique<tb::Preferences>(tb::PreferenceStore::open(dataDir_ / "prefs.db")));
    scene_->addSystem(std::make_unique<tb::UiSystem>(*scene_));
    scene_->addSystem(
        std::make_unique<tb::RenderSystem>(std::make_unique<tb::NullRenderer>(), assets_));
}

GameWorld::~GameWorld() {
    // The scene goes first, so its systems let go of the preference file and the asset cache
    // before the folder is removed. A failed removal lands in `ignored` instead of throwing from
    // the destructor.
    scene_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

tb::SceneLoader GameWorld::gameLoader() {
    tb::LoadedSettings project = tb::loadProjectSettings(gameAssetFolder() / "project.json");
    if (!project.errors.empty())
        fail("the game's project settings cannot be used:\n" + problemsOf(project.errors));
    return tb::SceneLoader(gameAssetFolder(), generatedKindsResolver(assets_),
                           std::move(project.settings));
}

void GameWorld::loadGameScene() {
    tb::SceneLoader loader = gameLoader();
    std::vector<tb::LayerMask> masks;
    // One mask per layer, pushed in layer order, so the index in the list is the layer number.
    for (int layer = 0; layer < tb::ProjectSettings::kLayerCount; ++layer)
        masks.push_back(loader.settings().collisionMask(layer));
    scene_->system<tb::PhysicsWorld>()->setLayerCollisionMasks(masks);
    const tb::LoadResult result = loader.loadScene(*scene_, "scenes/main.json");
    if (!result.ok()) fail("loading the game's scene failed:\n" + problemsOf(result.errors));
}

std::string GameWorld::problemsOf(std::span<const tb::AssetError> errors) {
    std::string problems;
    for (const tb::AssetError& e : errors)
        problems += tb::toString(e) + "\n";
    return problems;
}

tb::PreferenceStore& GameWorld::store() {
    return scene_->system<tb::Preferences>()->store();
}

void GameWorld::run(double seconds, double dt) {
    // The epsilon stops rounding in the summed time from adding a frame. A last partial step is
    // run whole: 0.1 s at 0.04 steps at 0, 0.04 and 0.08, three frames or 0.12 s. `dt` must be
    // above zero.
    for (double t = 0; t < seconds - tb::kTimeEpsilon; t += dt)
        scene_->step(dt);
}

void GameWorld::frames(int count, double dt) {
    for (int i = 0; i < count; ++i)
        scene_->step(dt);
}

tb::SceneObject& GameWorld::object(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // "SelectPanel/Upgrades/Buy" splits into "SelectPanel" and "Upgrades/Buy". A plain name leaves
    // an empty rest, for which findDescendant must give the object itself.
    const std::string_view below = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    for (tb::SceneObject* o : scene_->ordered()) {
        if (o->name() != rootName) continue;
        // A namesake without the wanted path does not end the search; the next object of that name
        // is tried.
        if (tb::SceneObject* at = o->findDescendant(below)) return *at;
    }
    fail("no object at " + std::string(path));
}

void GameWorld::fail(const std::string& why) {
    ADD_FAILURE() << why;
    throw std::runtime_error(why);
}

}  // namespace game::testing
