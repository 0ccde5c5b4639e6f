// How a reference value names its target:
//   "tank"                              the object with id "tank" in the same file
//   {"ref": "tank"}                     the same
//   {"path": "Level1/Map/Gate"}         by names: from the file's top-level objects in a scene,
//                                       from the root's children in a template; "/A/B" starts
//                                       at the scene's roots
//   {"ref": "map", "path": "Towers/T1"} by names below the object with that id
//   {"template": "shell"}               a template's stored tree ("path" reaches into it)
//   "component": "TankScript"           for a component field: which component of the object;
//                                       without it, the first one that fits the field
//   null                                nothing
#include <typeindex>

#include "engine/assets/json_file.hpp"
#include "engine/assets/load_job.hpp"
#include "engine/assets/scene_templates.hpp"

namespace tb {
namespace {

std::string inQuotes(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Serves the messages only. A field whose target type is registered gets the registered name, the
// one a file would write under "component".
std::string className(const FieldType& type) {
    if (type.target) {
        if (const ComponentClass* cls =
                ComponentRegistry::instance().find(std::type_index(*type.target)))
            return cls->name;
    }
    // A role that several classes may fill (an interface) names itself through its type.
    return type.name;
}

}  // namespace

// A null result has two meanings, told apart by `problem`: JSON null leaves it untouched, since
// the file asked for no target, while a failed lookup writes its reason there. The object is found
// first; a component field then goes on to pickComponent.
const Trackable* LoadJob::resolve(const Json& value, const FieldType& type, Scope& scope,
                                  std::string& problem) {
    if (value.is_null()) return nullptr;
    const Json* component = nullptr;
    if (value.is_object()) {
        if (const auto it = value.find("component"); it != value.end()) component = &*it;
    }
    SceneObject* object = resolveObject(value, scope, problem);
    if (!object) return nullptr;
    // Nothing after this point would read a "component" key for an object field, so it is reported
    // rather than ignored.
    if (type.kind == FieldKind::ObjectRef) {
        if (component) {
            problem = "a reference to an object takes no \"component\"";
            return nullptr;
        }
        return object;
    }
    return pickComponent(*object, component, type, problem);
}

// Checks the shape of the reference first, then finds a base object by id or template and, when
// there is a path, walks down from it. With a path alone the base stays null, and followPath picks
// the starting point from the scope.
SceneObject* LoadJob::resolveObject(const Json& value, Scope& scope, std::string& problem) {
    const auto byId = [&](const Json& id) -> SceneObject* {
        if (!id.is_string()) {
            problem = "expected an id string, got " + describeJson(id);
            return nullptr;
        }
        const auto it = scope.ids.find(id.get<std::string>());
        if (it != scope.ids.end()) return it->second;
        problem = "no object with id " + inQuotes(id.get<std::string>());
        return nullptr;
    };
    if (value.is_string()) return byId(value);
    if (!value.is_object()) {
        problem =
            "expected an object reference (an id, or an object with \"ref\", \"path\" or "
            "\"template\"), got " +
            describeJson(value);
        return nullptr;
    }
    // A single unknown key fails the whole reference, so a misspelt "component" is reported
    // instead of quietly giving the first component that fits.
    for (const auto& [key, v] : value.items()) {
        if (key != "ref" && key != "path" && key != "template" && key != "component") {
            problem = "unknown key " + inQuotes(key) + " in a reference";
            return nullptr;
        }
    }
    const auto ref = value.find("ref");
    const auto path = value.find("path");
    const auto templ = value.find("template");
    if (ref != value.end() && templ != value.end()) {
        problem = "a reference names either \"ref\" or \"template\", not both";
        return nullptr;
    }
    SceneObject* base = nullptr;
    if (ref != value.end()) {
        if (!(base = byId(*ref))) return nullptr;
    } else if (templ != value.end()) {
        if (!templ->is_string()) {
            problem = "expected a template name, got " + describeJson(*templ);
            return nullptr;
        }
        const std::string name = templ->get<std::string>();
        // May read and build the template in the middle of this load, when the scene does not
        // store it yet. Problems inside the template go to errors_; a null result becomes a
        // problem of the reference itself.
        base = loader_.prototype(scene_, name, errors_, options_);
        if (!base) {
            problem = "no template " + inQuotes(name);
            return nullptr;
        }
    } else if (path == value.end()) {
        problem = "a reference names its target by \"ref\", \"path\" or \"template\"";
        return nullptr;
    }
    if (path == value.end()) return base;
    if (!path->is_string()) {
        problem = "expected a path string, got " + describeJson(*path);
        return nullptr;
    }
    return followPath(base, path->get<std::string>(), scope, problem);
}

// Splits the whole path before any lookup, so a malformed path is told apart from one that leads
// nowhere. "Towers/T1" gives "Towers" and "T1"; "A//B" gives an empty middle name and is refused;
// for "A/" nothing is left after the slash, so it means the same as "A".
SceneObject* LoadJob::followPath(SceneObject* base, std::string_view path, const Scope& scope,
                                 std::string& problem) const {
    // The split below consumes `path`, so the messages need their own copy.
    const std::string whole(path);
    std::vector<std::string_view> names;
    const bool absolute = !path.empty() && path.front() == '/';
    if (absolute) path.remove_prefix(1);
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        names.push_back(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    for (std::string_view n : names) {
        if (n.empty()) {
            problem = "bad path " + inQuotes(whole);
            return nullptr;
        }
    }
    const auto missing = [&]() -> SceneObject* {
        problem = "no object at path " + inQuotes(whole);
        if (base) problem += " under " + inQuotes(base->name());
        return nullptr;
    };
    std::size_t next = 0;
    SceneObject* at = base;
    // Only this branch looks the first name up among roots and leaves `next` at 1. From a base or
    // a template's root every name is a child's, so the descent starts at 0.
    if (absolute || (!base && !scope.templateScope)) {
        // The first name is a root: of the whole scene, or of this file.
        if (names.empty()) return missing();
        const SceneTemplates* templates = scene_.system<SceneTemplates>();
        // The template holder is a scene root as well; passing it as `skip` keeps a path from
        // entering it by name.
        const SceneObject* holder = templates ? &templates->holder() : nullptr;
        const std::vector<SceneObject*>& roots = absolute ? scene_.roots() : scope.roots;
        at = firstNamed(
            &roots, roots.size(), [&](std::size_t i) { return roots[i]; }, names[0], holder);
        if (!at) return missing();
        next = 1;
    } else if (!base) {
        // An empty path in a template's own file therefore names the template's root.
        at = scope.roots.empty() ? nullptr : scope.roots.front();
        if (!at) return missing();
    }
    for (; next < names.size(); ++next) {
        const SceneObject& parent = *at;
        at = firstNamed(
            &parent, parent.childCount(), [&](std::size_t i) { return &parent.child(i); },
            names[next]);
        if (!at) return missing();
    }
    return at;
}

// Looks names up in an index kept per list, keyed by the address of the roots vector or of the
// parent object. Only entries from `indexed` on are read, so a long list is not scanned again for
// each reference, and objects appended between calls are still picked up. This relies on lists
// that only grow at the end and on names that stay unchanged while the index is in use.
template <class At>
SceneObject* LoadJob::firstNamed(const void* list, std::size_t count, At at, std::string_view name,
                                 const SceneObject* skip) const {
    NameIndex& index = names_[list];
    for (; index.indexed < count; ++index.indexed) {
        SceneObject* o = at(index.indexed);
        // try_emplace keeps an entry that is already there, so among siblings of one name the
        // first wins.
        if (o != skip) index.first.try_emplace(o->name(), o);
    }
    const auto found = index.first.find(name);
    return found == index.first.end() ? nullptr : found->second;
}

const Trackable* LoadJob::pickComponent(SceneObject& object, const Json* classJson,
                                        const FieldType& type, std::string& problem) const {
    const std::string wanted = className(type);
    if (!classJson) {
        for (const auto& c : object.components()) {
            if (type.accepts(*c)) return c.get();
        }
        problem = "object " + inQuotes(object.name()) + " has no " + wanted;
        return nullptr;
    }
    if (!classJson->is_string()) {
        problem = "expected a component class name, got " + describeJson(*classJson);
        return nullptr;
    }
    const std::string name = classJson->get<std::string>();
    const ComponentClass* cls = ComponentRegistry::instance().find(name);
    if (!cls) {
        problem = "unknown component " + inQuotes(name);
        return nullptr;
    }
    for (const auto& c : object.components()) {
        const Component& component = *c;
        // Compares the exact dynamic type, so a component of a derived class does not answer to
        // its base's name. The first match settles the outcome: if the field does not accept it,
        // the search ends with a problem.
        if (std::type_index(typeid(component)) != cls->type) continue;
        if (type.accepts(*c)) return c.get();
        problem = name + " does not fit a reference to " + wanted;
        return nullptr;
    }
    problem = "object " + inQuotes(object.name()) + " has no " + name;
    return nullptr;
}

}  // namespace tb
