#pragma once
// The templates of one scene: stored object trees, kept inactive under one hidden holder object
// and copied into play with Scene::instantiate (placement first, activation last). The scene
// loader fills it from assets/templates/; game code reaches templates through template fields
// or by name here.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/scene.hpp"

namespace tb {

class SceneTemplates : public SceneSystem {
public:
    static constexpr std::string_view kHolderName = "__templates";

    // The scene's templates, made with their holder on first use.
    static SceneTemplates& of(Scene& scene);

    // The stored tree of a template; null when the scene has no template of that name.
    SceneObject* find(std::string_view name) const;
    SceneObject& holder() const { return *holder_; }
    void add(std::string name, SceneObject& root);

    // Where a stored object sits: its template's name and the path of names from the
    // template's root ("" for the root). Empty for objects outside every template.
    struct Place {
        std::string name;
        std::string path;
    };
    std::optional<Place> placeOf(const SceneObject& object) const;

private:
    explicit SceneTemplates(SceneObject& holder) : holder_(holder) {}

    Ref<SceneObject> holder_;
    std::map<std::string, Ref<SceneObject>, std::less<>> byName_;
};

}  // namespace tb
