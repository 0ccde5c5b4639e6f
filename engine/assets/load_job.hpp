#pragma once
// The passes of one load (see scene_loader.hpp), for the loader's own use. A job builds one
// scene document or one template's stored tree; a template that a reference names and the scene
// does not have yet is built by a job of its own.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/json_value.hpp"
#include "engine/assets/scene_loader.hpp"
#include "engine/core/reflection.hpp"

namespace tb {

class LoadJob {
public:
    LoadJob(SceneLoader& loader, Scene& scene, LoadOptions options, AssetErrors& errors);

    // Pass one, every object made inactive, placed and given its components: begun, then up
    // to `steps` more steps a call (a key of an object, or a copy of a template that copies
    // another) until it says it is done. `document` outlives the build.
    void beginScene(const Json& document, const std::string& label);
    bool buildScene(std::size_t steps);
    // The scene's top-level objects, once built.
    const std::vector<SceneObject*>& sceneRoots() const;
    SceneObject& buildTemplate(std::string_view name, const SceneLoader::TemplateFile& file);
    // Pass two: references resolved and fields set, then each class's checks.
    void setFields();
    // Pass two in parts: up to `count` more fields set (each may build an asset or a template);
    // true once every field is, and the checks have run.
    bool setFields(std::size_t count);
    // After pass two of a scene document: a problem for each needed class that none of the
    // objects it made has.
    void checkNeeds(const SceneNeeds& needs);
    // Pass three: the authored active flags, `roots` last and in order, so activation runs in
    // scene order once everything below is ready.
    void activate(const std::vector<SceneObject*>& roots);

private:
    // The objects one file instance names: ids are unique within a file, and a template copied
    // into a scene brings a scope of its own.
    struct Scope {
        std::string file;
        std::map<std::string, SceneObject*, std::less<>> ids;
        std::map<std::string, std::string, std::less<>> idSites;  // where each id was given
        std::vector<SceneObject*> roots;  // where paths start: a scene's top-level objects, or
        bool templateScope = false;       // a template's root (paths start below it)
    };
    struct PendingField {
        Component* component;
        const FieldInfo* field;
        const Json* value;
        Scope* scope;
        std::string path;
    };
    struct PendingCheck {
        Component* component;
        const ComponentClass* cls;
        std::string file;
        std::string path;
    };

    Scope& newScope(std::string file, bool templateScope);
    void fail(const Scope& scope, const std::string& path, std::string reason);

    SceneObject* buildObject(const Json& json, SceneObject* parent, Scope& scope,
                             const std::string& path);
    SceneObject& buildInstance(const Json& json, SceneObject* parent, Scope& scope,
                               const std::string& path);
    // The parts of a template copy: the template file it names (null, with the problem said,
    // when there is none to copy), the template's tree built under `parent`, and the copy's
    // own keys.
    const SceneLoader::TemplateFile* templateToCopy(const Json& json, Scope& scope,
                                                    const std::string& path, std::string& name);
    SceneObject* copyTemplate(const SceneLoader::TemplateFile* file, const std::string& name,
                              SceneObject* parent);
    SceneObject& finishInstance(SceneObject* root, const std::string& name, const Json& json,
                                SceneObject* parent, Scope& scope, const std::string& path);
    SceneObject& createObject(std::string name, SceneObject* parent);
    enum class Site { Plain, Instance, Override };
    void applyKeys(SceneObject& object, const Json& json, Scope& scope, const std::string& path,
                   Site site);
    void applyKey(SceneObject& object, const std::string& key, const Json& value, Scope& scope,
                  const std::string& path, Site site);
    // One step of the scene's build: the next key of the object (or document) last begun, or
    // the next object of its list. An object is begun here, so its own keys and children are
    // steps too; so is the tree of a template it copies, the copy's own keys applied once that
    // is built. A template that copies another is copied whole.
    void buildStep();
    SceneObject* beginInstance(const Json& json, SceneObject* parent, Scope& scope,
                               const std::string& path);
    void applyTransform(SceneObject& object, const Json& json, const Scope& scope,
                        const std::string& path);
    void applyComponents(SceneObject& object, const Json& list, Scope& scope,
                         const std::string& path);
    void applyComponent(Component& component, const ComponentClass& cls, const Json& json,
                        Scope& scope, const std::string& path);
    void applyOverrides(SceneObject& root, const Json& overrides, Scope& scope,
                        const std::string& path);
    void addId(SceneObject& object, const Json& id, Scope& scope, const std::string& path);
    void rename(SceneObject& object, const std::string& name);

    // References (reference_lookup.cpp).
    const Trackable* resolve(const Json& value, const FieldType& type, Scope& scope,
                             std::string& problem);
    SceneObject* resolveObject(const Json& value, Scope& scope, std::string& problem);
    SceneObject* followPath(SceneObject* base, std::string_view path, const Scope& scope,
                            std::string& problem) const;
    const Trackable* pickComponent(SceneObject& object, const Json* className,
                                   const FieldType& type, std::string& problem) const;
    // The first of `count` objects (`at(i)`, not `skip`) named `name`. Paths name objects a
    // step at a time, so each list of roots or children is indexed by name at its first look-up
    // and extended as it grows (loads only add objects).
    struct NameIndex {
        std::size_t indexed = 0;
        std::unordered_map<std::string_view, SceneObject*> first;
    };
    template <class At>
    SceneObject* firstNamed(const void* list, std::size_t count, At at, std::string_view name,
                            const SceneObject* skip = nullptr) const;

    SceneLoader& loader_;
    Scene& scene_;
    LoadOptions options_;
    AssetErrors& errors_;
    std::deque<Scope> scopes_;
    // The scene's objects being built, outermost first: the document (no object), then each
    // object below it whose keys are being gone through.
    struct Building {
        SceneObject* object;
        const Json* json;
        Scope* scope;
        std::string path;
        std::size_t key = 0;                // of the json's keys, in order
        std::size_t child = 0;              // the next in the list that key names
        std::function<void()> finish = {};  // once its keys are done: a template copy's own
    };
    std::vector<Building> building_;
    Scope* sceneScope_ = nullptr;
    std::vector<std::string> expanding_;  // templates being copied, to catch one inside itself
    std::vector<SceneObject*> created_;
    std::unordered_map<const SceneObject*, bool> wantActive_;
    std::vector<PendingField> fields_;
    std::size_t fieldsSet_ = 0;
    std::vector<PendingCheck> checks_;
    mutable std::unordered_map<const void*, NameIndex> names_;
};

}  // namespace tb
