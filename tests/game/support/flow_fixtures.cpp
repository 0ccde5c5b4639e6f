/*
 * Loads the flow scene into a GameWorld and gives tests typed access to what it holds. Lookups
 * search the scene by name afresh on each call and throw when the object or component is missing,
 * so a scene must be loaded first. Play, back and the gate move then change the scene and step the
 * world by fixed ticks, so the state they leave can be checked right after.
 */
#include "tests/game/support/flow_fixtures.hpp"

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "engine/assets/json_file.hpp"
#include "engine/assets/project_settings.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/ui/ui_text.hpp"
#include "tests/game/support/fixture_files.hpp"

namespace game::testing {

namespace {

template <class T>
T& componentOn(tb::SceneObject& object) {
    T* c = object.getComponent<T>();
    if (!c) throw std::runtime_error("no such component on '" + object.name() + "'");
    return *c;
}

std::string errorLines(const tb::LoadResult& result) {
    std::string errors;
    for (const tb::AssetError& e : result.errors)
        errors += tb::toString(e) + "\n";
    return errors;
}

}  // namespace

// The resolver keeps using the world's asset cache, so the loader must not outlive the world.
tb::SceneLoader FlowSceneView::loader() {
    return tb::SceneLoader(fixtureFolder("flow"), generatedKindsResolver(world_.assets()),
                           tb::loadProjectSettings(gameAssetFolder() / "project.json").settings);
}

std::string FlowSceneView::load(SavedValues saved) {
    // An empty list leaves the store as it is, so values handed over from an earlier world survive
    // into this load.
    if (saved.size() > 0) {
        std::vector<tb::PreferenceEntry> entries;
        for (const auto& [key, value] : saved)
            entries.push_back({key, value});
        if (const tb::Result<void> written = world_.store().writeAll(entries); !written.ok())
            return written.error();
    }
    return errorLines(loader().loadScene(scene(), "flow_scene.json"));
}

std::string FlowSceneView::loadEdited(const std::function<void(tb::Json&)>& edit) {
    tb::AssetErrors errors;
    std::optional<tb::Json> document = tb::valueOrReport(
        tb::readJsonFile(fixtureFolder("flow") / "flow_scene.json"), "flow_scene.json", errors);
    if (!document) return "flow_scene.json could not be read";
    // The edit works on the parsed document in memory, so the fixture on disk stays unchanged for
    // other tests.
    edit(*document);
    return errorLines(loader().loadSceneText(scene(), document->dump(), "edited flow_scene.json"));
}

std::string FlowSceneView::boot(SavedValues saved) {
    std::string errors = load(saved);
    // The first frame runs only after a clean load; after a failed one the scene stays unstepped.
    if (errors.empty()) ticks(1);
    return errors;
}

tb::SceneObject& FlowSceneView::object(std::string_view name) {
    for (tb::SceneObject* o : scene().ordered()) {
        if (o->name() == name) return *o;
    }
    throw std::runtime_error("the flow scene has no object '" + std::string(name) + "'");
}

userdata& FlowSceneView::profile() {
    return componentOn<userdata>(object("Profile"));
}

StartControllerScript& FlowSceneView::flow() {
    return componentOn<StartControllerScript>(object("StartController"));
}

SelectPanelScript& FlowSceneView::garage() {
    return componentOn<SelectPanelScript>(object("Garage"));
}

TankScript& FlowSceneView::tank(int index) {
    return componentOn<TankScript>(*profile().Tanks.at(index));
}

LevelData& FlowSceneView::level(int index) {
    return *flow().Levels.at(index);
}

std::string FlowSceneView::loadingText() {
    return componentOn<tb::UiText>(object("LoadingText")).text;
}

tb::SceneObject* FlowSceneView::mapCopy(int index) {
    return level(index).CloneMap.get();
}

// Throws where mapCopy returns null, so the helpers built on it can use the copy without a check.
tb::SceneObject& FlowSceneView::liveCopy(int index) {
    tb::SceneObject* copy = mapCopy(index);
    if (!copy) throw std::runtime_error("level " + std::to_string(index) + " has no map copy");
    return *copy;
}

MapScript& FlowSceneView::mapScript(int index) {
    return componentOn<MapScript>(liveCopy(index));
}

TowerScript& FlowSceneView::tower(int levelIndex, int slot) {
    tb::SceneObject& slots = *mapScript(levelIndex).TowerParent;
    // Each child of TowerParent is a slot, and the tower is that slot's first child.
    return componentOn<TowerScript>(slots.child(slot).child(0));
}

MapLastGate& FlowSceneView::gate(int levelIndex) {
    tb::SceneObject& root = liveCopy(levelIndex);
    // The gate is found by position, not name: it must stay the last child of the map's root,
    // which therefore needs at least one child.
    return componentOn<MapLastGate>(root.child(root.childCount() - 1));
}

void FlowSceneView::destroyTowers(int levelIndex) {
    tb::SceneObject& slots = *mapScript(levelIndex).TowerParent;
    for (std::size_t i = 0; i < slots.childCount(); ++i)
        tower(levelIndex, static_cast<int>(i)).TakeDamage(1000);
}

void FlowSceneView::play() {
    flow().SetupGame();
    // 4 s at 0.02 s a tick is 200 frames; the extra one lets what the last of them set off take
    // effect.
    seconds(4.0);
    ticks(1);
}

void FlowSceneView::back() {
    flow().BackMenuVoid();
    seconds(4.0);
}

void FlowSceneView::driveIntoGate(int levelIndex) {
    tb::SceneObject& tankObject = *profile().activeTank;
    tankObject.transform().setPosition(gate(levelIndex).transform().position());
    ticks(1);
}

void handStoreTo(GameWorld& from, GameWorld& next) {
    // The path is copied before the store it comes from is replaced. Pointing `from` at another
    // file closes the first one before `next` opens it. The file still lies in the data folder of
    // `from`, which its destructor deletes, so `from` must live as long as `next` uses the store.
    const std::filesystem::path file = from.store().file();
    from.store() = tb::PreferenceStore::open(from.dataDir() / "closed.db");
    next.store() = tb::PreferenceStore::open(file);
}

}  // namespace game::testing
