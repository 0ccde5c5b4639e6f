/*
 * Turns a live scene into the JSON of a scene file in two passes. The Writer's constructor gathers
 * the objects that references point to and gives them ids, because a reference may point to an
 * object written later; write then recurses through the saved roots and only reads what was
 * gathered. Stored templates are left out of the output, and references into them are written by
 * template name and path.
 */
#include "engine/assets/scene_writer.hpp"

#include <set>
#include <unordered_map>

#include "engine/assets/field_writer.hpp"
#include "engine/assets/json_file.hpp"
#include "engine/assets/scene_templates.hpp"

namespace tb {
namespace {

class Writer {
public:
    explicit Writer(const Scene& scene) : templates_(scene.system<SceneTemplates>()) {
        for (SceneObject* root : scene.roots()) {
            if (!templates_ || root != &templates_->holder()) saved_.push_back(root);
        }
        for (SceneObject* root : saved_)
            collectTargets(*root);
        // Walks the scene in its own order rather than the set, which is sorted by address, so the
        // numbers given to repeated names follow the scene. Targets inside a template get no id,
        // as ref names them through the template.
        for (SceneObject* o : scene.ordered()) {
            if (targets_.count(o) && !(templates_ && templates_->placeOf(*o))) nameTarget(*o);
        }
    }

    Json write() const {
        Json objects = Json::array();
        for (const SceneObject* root : saved_)
            objects.push_back(object(*root));
        Json out = Json::object();
        out["objects"] = std::move(objects);
        return out;
    }

private:
    void collectTargets(SceneObject& o) {
        for (const auto& c : o.components()) {
            if (const ComponentClass* cls = c->componentClass()) {
                cls->forEachRef(*c, [this](RefBase& ref, const FieldType&) {
                    // A reference to a component marks the object that owns it, since ids belong
                    // to objects.
                    if (const Trackable* t = ref.target()) targets_.insert(owner(t));
                });
            }
        }
        for (std::size_t i = 0; i < o.childCount(); ++i)
            collectTargets(o.child(i));
    }

    static const SceneObject* owner(const Trackable* target) {
        if (const auto* o = dynamic_cast<const SceneObject*>(target)) return o;
        if (const auto* c = dynamic_cast<const Component*>(target)) return &c->object();
        return nullptr;
    }

    // Ids read like the objects' names; a repeated name gets a number.
    void nameTarget(const SceneObject& o) {
        const std::string base = o.name().empty() ? "object" : o.name();
        std::string id = base;
        // Two targets named Tank become "Tank" and "Tank#2". The loop goes on while a candidate is
        // taken, for instance by an object whose own name is "Tank#2".
        for (int n = 2; usedIds_.count(id); ++n)
            id = base + "#" + std::to_string(n);
        usedIds_.insert(id);
        ids_[&o] = id;
    }

    // An object with an id is written as the bare id string, a component as an object with "ref"
    // and "component", and a target in a template by "template", plus "path" when it is not the
    // root. A null target becomes JSON null.
    Json ref(const Trackable* target, const FieldType&) const {
        const SceneObject* o = owner(target);
        if (!o) return Json();
        const auto* component = dynamic_cast<const Component*>(target);
        Json out = Json::object();
        if (const auto place = templates_ ? templates_->placeOf(*o) : std::nullopt) {
            out["template"] = place->name;
            if (!place->path.empty()) out["path"] = place->path;
        } else if (const auto it = ids_.find(o); it != ids_.end()) {
            if (!component) return it->second;
            out["ref"] = it->second;
        } else {
            return Json();  // not in this scene
        }
        if (component) {
            const ComponentClass* cls = component->componentClass();
            if (cls) out["component"] = cls->name;
        }
        return out;
    }

    // Leaves out what equals the default ("Untagged", layer 0, active, enabled) and empty lists.
    // An "id" appears only on objects that some reference needs.
    Json object(const SceneObject& o) const {
        Json out = Json::object();
        if (const auto it = ids_.find(&o); it != ids_.end()) out["id"] = it->second;
        out["name"] = o.name();
        if (o.tag() != "Untagged") out["tag"] = o.tag();
        if (o.layer() != 0) out["layer"] = o.layer();
        if (!o.activeSelf()) out["active"] = false;
        out["transform"] = transform(o.transform());
        Json components = Json::array();
        const RefWriter writeRef = [this](const Trackable* t, const FieldType& type) {
            return ref(t, type);
        };
        for (const auto& c : o.components()) {
            const ComponentClass* cls = c->componentClass();
            // An unregistered component has neither a type name nor a field list to write, so it
            // is left out of the file.
            if (!cls) continue;
            Json entry = Json::object();
            entry["type"] = cls->name;
            if (!c->enabled()) entry["enabled"] = false;
            Json fields = Json::object();
            for (const FieldInfo& f : cls->fields)
                fields[f.name] = writeField(f.address(*c), *f.type, writeRef);
            entry["fields"] = std::move(fields);
            components.push_back(std::move(entry));
        }
        if (!components.empty()) out["components"] = std::move(components);
        Json children = Json::array();
        for (std::size_t i = 0; i < o.childCount(); ++i)
            children.push_back(object(o.child(i)));
        if (!children.empty()) out["children"] = std::move(children);
        return out;
    }

    // Local values are the right ones to save, because children are written nested inside their
    // parents. The empty reference writer is enough, since a Vec3 holds no references.
    static Json transform(const Transform& t) {
        const FieldType& vec3 = FieldTraits<Vec3>::type();
        const Vec3 position = t.localPosition();
        const Vec3 euler = t.localEulerAngles();
        const Vec3 scale = t.localScale();
        Json out = Json::object();
        out["position"] = writeField(&position, vec3, {});
        out["euler"] = writeField(&euler, vec3, {});
        out["scale"] = writeField(&scale, vec3, {});
        return out;
    }

    const SceneTemplates* templates_;
    std::vector<SceneObject*> saved_;
    std::set<const SceneObject*> targets_;
    std::set<std::string> usedIds_;
    std::unordered_map<const SceneObject*, std::string> ids_;
};

}  // namespace

Json saveScene(const Scene& scene) {
    return Writer(scene).write();
}

}  // namespace tb
