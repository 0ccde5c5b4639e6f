/*
 * Keeps a scene's template trees under one holder object, finds them by name and, the other way
 * round, tells which template an object belongs to. The holder is made before the system, which is
 * built around it.
 */
#include "engine/assets/scene_templates.hpp"

#include <memory>

namespace tb {

SceneTemplates& SceneTemplates::of(Scene& scene) {
    if (SceneTemplates* existing = scene.system<SceneTemplates>()) return *existing;
    SceneObject& holder = scene.createObject(std::string(kHolderName), nullptr, false);
    return scene.addSystem(std::unique_ptr<SceneTemplates>(new SceneTemplates(holder)));
}

SceneObject* SceneTemplates::find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

void SceneTemplates::add(std::string name, SceneObject& root) {
    // A name already present is given the new root.
    byName_[std::move(name)] = Ref<SceneObject>(root);
}

// Climbs until the parent is the holder, collecting names: for Tip below Body in a template, the
// path grows from "Tip" to "Body/Tip". The template is then matched by its root's identity, not
// its name.
std::optional<SceneTemplates::Place> SceneTemplates::placeOf(const SceneObject& object) const {
    const SceneObject* holder = holder_.get();
    if (!holder) return std::nullopt;
    std::string path;
    const SceneObject* root = &object;
    while (root->parent() && root->parent() != holder) {
        path = path.empty() ? root->name() : root->name() + "/" + path;
        root = root->parent();
    }
    if (root->parent() != holder) return std::nullopt;
    for (const auto& [name, stored] : byName_) {
        if (stored.get() == root) return Place{name, path};
    }
    return std::nullopt;
}

}  // namespace tb
