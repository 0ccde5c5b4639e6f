/*
 * Turns scene and template JSON into live objects in passes, so that references can name objects
 * in any order. The first pass works through a stack of unfinished objects a step at a time,
 * creating them inactive and queueing field values instead of setting them. The second sets the
 * queued fields and then runs the class checks; the last applies the active flags. Each file
 * copied in gets a scope of its own for ids and error labels, and problems are gathered in one
 * shared list while the build goes on. The queue points into the JSON, so the documents have to
 * stay in place until the fields are set.
 */
#include "engine/assets/load_job.hpp"

#include <algorithm>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/field_reader.hpp"
#include "engine/assets/json_file.hpp"
#include "engine/assets/scene_needs.hpp"
#include "engine/assets/scene_templates.hpp"
#include "engine/assets/template_file.hpp"

namespace tb {
namespace {

// Placement keys are taken everywhere and are all an override may have. A plain object adds id,
// name and children, and a template copy also takes template and overrides: "children" passes on a
// copy but not in an override, "overrides" passes on a copy but not on a plain object.
bool allowedAt(std::string_view key, bool instance, bool override) {
    static constexpr std::string_view kPlacement[] = {"tag", "layer", "active", "transform",
                                                      "components"};
    if (std::find(std::begin(kPlacement), std::end(kPlacement), key) != std::end(kPlacement))
        return true;
    if (override) return false;
    if (key == "id" || key == "name" || key == "children") return true;
    return instance && (key == "template" || key == "overrides");
}

// The name an object's entry gives it.
std::string objectName(const Json& json) {
    if (const auto it = json.find("name"); it != json.end() && it->is_string())
        return it->get<std::string>();
    // A name that is there but is not a string also ends here; applyKey reports it when it reaches
    // the key.
    return "Object";
}

// An entry that is an object of its own, not a copy of a template: its keys can be steps.
bool isPlainObject(const Json& json) {
    return json.is_object() && !json.contains("template");
}

// The components an object has, by class, in their order.
std::unordered_map<std::type_index, std::vector<Component*>> componentsByClass(
    const SceneObject& object) {
    std::unordered_map<std::type_index, std::vector<Component*>> out;
    for (const auto& c : object.components()) {
        // Through a reference to a polymorphic class, typeid gives the class the component really
        // has, which is what ComponentClass::type is compared with.
        const Component& component = *c;
        out[std::type_index(typeid(component))].push_back(c.get());
    }
    return out;
}

}  // namespace

// The loader, the scene and the error list are held by reference, so they must outlive the job.
LoadJob::LoadJob(SceneLoader& loader, Scene& scene, LoadOptions options, AssetErrors& errors)
    : loader_(loader), scene_(scene), options_(options), errors_(errors) {}

// Scopes are kept in a deque because adding at its end leaves references to the others valid: the
// build stack, the queued fields and the finish callbacks all hold on to scopes while new ones are
// made.
LoadJob::Scope& LoadJob::newScope(std::string file, bool templateScope) {
    Scope& s = scopes_.emplace_back();
    s.file = std::move(file);
    s.templateScope = templateScope;
    return s;
}

// Only records the problem under the scope's file; the caller decides what to skip.
void LoadJob::fail(const Scope& scope, const std::string& path, std::string reason) {
    errors_.add(scope.file, path, std::move(reason));
}

// Has to come first on a scene's job: checkNeeds takes the first scope made as the scene's. A
// document that is no object is reported and leaves the stack empty, so buildScene is done at once
// and there are no roots.
void LoadJob::beginScene(const Json& document, const std::string& label) {
    sceneScope_ = &newScope(label, false);
    if (!document.is_object()) {
        fail(*sceneScope_, "",
             "expected an object with \"objects\", got " + describeJson(document));
        return;
    }
    // The null object marks the document's own entry; buildStep tells by it whether to look for
    // "objects" or "children".
    building_.push_back({nullptr, &document, sceneScope_, ""});
}

// Stops early when the stack runs empty. With zero steps it only tells whether the build is done.
bool LoadJob::buildScene(std::size_t steps) {
    for (; steps > 0 && !building_.empty(); --steps)
        buildStep();
    return building_.empty();
}

// Needs beginScene to have run, as the scope pointer is null until then.
const std::vector<SceneObject*>& LoadJob::sceneRoots() const {
    return sceneScope_->roots;
}

// Works on the top of the stack only, so a child and everything below it is finished before its
// parent's next key. An object with a name and two children takes five steps of its own: the name,
// each child begun, the end of the list, and its removal from the stack.
void LoadJob::buildStep() {
    Building& at = building_.back();
    if (at.key == at.json->size()) {
        // Taken out before the pop, which destroys the entry and the callback in it.
        const std::function<void()> finish = std::move(at.finish);
        building_.pop_back();
        if (finish) finish();
        return;
    }
    // By place in the object's own storage: its iterator only steps one key at a time, and
    // stepping to the nth again for every key costs an object with many keys their square.
    const auto& keys = at.json->get_ref<const Json::object_t&>();
    const auto& [key, value] = *std::next(keys.begin(), static_cast<std::ptrdiff_t>(at.key));
    Scope& scope = *at.scope;
    // Only the list of child objects is gone through an entry at a time; any other key, or a list
    // that is no array, is dealt with whole in one step.
    const bool isList = key == (at.object ? "children" : "objects");
    if (!isList || !value.is_array()) {
        if (at.object) {
            // Plain is right for every object on the stack: a copy's own keys never come this way,
            // as its finish callback applies them.
            applyKey(*at.object, key, value, scope, at.path, Site::Plain);
        } else if (key != "objects") {
            fail(scope, key, "unknown key '" + key + "'");
        } else {
            fail(scope, key, "expected an array of objects, got " + describeJson(value));
        }
        ++at.key;
        return;
    }
    // An empty list gets here at once. The child count goes back to zero for the entry's next key.
    if (at.child == value.size()) {
        ++at.key;
        at.child = 0;
        return;
    }
    // What is needed from the entry is taken before anything is pushed, since a push can move the
    // vector's storage. The scope and the JSON live elsewhere and stay valid.
    SceneObject* parent = at.object;
    const Json& json = value[at.child];
    const std::string path = indexPath(memberPath(at.path, key), at.child++);
    // `at` may be gone from here on: a new entry goes on top.
    SceneObject* built = nullptr;
    if (isPlainObject(json)) {
        built = &createObject(objectName(json), parent);
        building_.push_back({built, &json, &scope, path});
    } else if (json.is_object()) {
        built = beginInstance(json, parent, scope, path);
    } else {
        // Not an object, so this reports it and gives null.
        built = buildObject(json, parent, scope, path);
    }
    // Roots are recorded when begun, in document order. That holds for a copy still being built
    // too, because its finish callback keeps the same root object.
    if (!parent && built) scope.roots.push_back(built);
}

// Puts the template's tree on the stack, so that it is built in steps like the scene's own
// objects, and leaves the entry's own keys to the finish callback. The root is returned before its
// keys have been applied.
SceneObject* LoadJob::beginInstance(const Json& json, SceneObject* parent, Scope& scope,
                                    const std::string& path) {
    std::string name;
    const SceneLoader::TemplateFile* file = templateToCopy(json, scope, path, name);
    // A template that is a copy of another, or broken, is copied whole.
    if (!file || !file->document || !isPlainObject(*file->document))
        return &finishInstance(copyTemplate(file, name, parent), name, json, parent, scope, path);
    Scope& inner = newScope(file->label, true);
    // Stays on the list while the tree's steps run, so a copy of the same template inside it is
    // caught. Copies nested in the tree finish first, so the last name is this one again when the
    // callback takes it off.
    expanding_.push_back(name);
    SceneObject& root = createObject(objectName(*file->document), parent);
    // The callback runs many steps later, so it has its own copies of the name and path. The JSON
    // and the scopes are captured by reference, which is why the document must outlive the build.
    building_.push_back({&root, &*file->document, &inner, "", 0, 0,
                         [this, &root, &inner, name, &json, parent, &scope, path] {
                             expanding_.pop_back();
                             inner.roots = {&root};
                             finishInstance(&root, name, json, parent, scope, path);
                         }});
    return &root;
}

// Builds the stored tree under the templates' holder in one go rather than in steps, then
// registers it under its name.
SceneObject& LoadJob::buildTemplate(std::string_view name, const SceneLoader::TemplateFile& file) {
    SceneTemplates& templates = SceneTemplates::of(scene_);
    Scope& scope = newScope(file.label, true);
    expanding_.emplace_back(name);
    SceneObject* root =
        file.document ? buildObject(*file.document, &templates.holder(), scope, "") : nullptr;
    expanding_.pop_back();
    // A broken template still gets an empty object, so there is always a root to register and
    // return.
    if (!root) root = &createObject(std::string(name), &templates.holder());
    scope.roots = {root};
    templates.add(std::string(name), *root);
    return *root;
}

// Every object the job makes goes through here: created_ keeps the order for checkNeeds and
// activate, and the wanted flag is true unless an "active" key changes it.
SceneObject& LoadJob::createObject(std::string name, SceneObject* parent) {
    SceneObject& o = scene_.createObject(std::move(name), parent, false);
    created_.push_back(&o);
    wantActive_[&o] = true;
    return o;
}

// Builds an entry and all below it before returning, by recursion through applyKey's children.
// Null comes back only for an entry that is no object; a failed template copy still gives one.
SceneObject* LoadJob::buildObject(const Json& json, SceneObject* parent, Scope& scope,
                                  const std::string& path) {
    if (!json.is_object()) {
        fail(scope, path, "expected an object, got " + describeJson(json));
        return nullptr;
    }
    if (json.contains("template")) return &buildInstance(json, parent, scope, path);
    SceneObject& object = createObject(objectName(json), parent);
    applyKeys(object, json, scope, path, Site::Plain);
    return &object;
}

// The same work as beginInstance, done at once instead of in steps.
SceneObject& LoadJob::buildInstance(const Json& json, SceneObject* parent, Scope& scope,
                                    const std::string& path) {
    std::string name;
    const SceneLoader::TemplateFile* file = templateToCopy(json, scope, path, name);
    return finishInstance(copyTemplate(file, name, parent), name, json, parent, scope, path);
}

// Null when there is no document to copy or the document is not an object.
SceneObject* LoadJob::copyTemplate(const SceneLoader::TemplateFile* file, const std::string& name,
                                   SceneObject* parent) {
    if (!file || !file->document) return nullptr;
    Scope& inner = newScope(file->label, true);
    expanding_.push_back(name);
    SceneObject* root = buildObject(*file->document, parent, inner, "");
    // Taken off before the copy's own keys are applied, so a copy of "tree" may have another
    // "tree" among the children its entry adds; only a copy within the template's own tree counts
    // as including itself.
    expanding_.pop_back();
    if (root) inner.roots = {root};
    return root;
}

// Sets the name on failure too, because the object that takes the copy's place is named after it:
// "template": 5 is reported and gives "Object".
const SceneLoader::TemplateFile* LoadJob::templateToCopy(const Json& json, Scope& scope,
                                                         const std::string& path,
                                                         std::string& name) {
    const Json& nameJson = json.at("template");
    const std::string at = memberPath(path, "template");
    name = nameJson.is_string() ? nameJson.get<std::string>() : "Object";
    const SceneLoader::TemplateFile* file = nullptr;
    if (!nameJson.is_string()) {
        fail(scope, at, "expected a template name, got " + describeJson(nameJson));
    } else if (std::find(expanding_.begin(), expanding_.end(), name) != expanding_.end()) {
        // While "a" is being copied and its tree copies "b", the list holds both, so an entry in
        // "b" that names "a" stops here instead of recursing without end.
        fail(scope, at, "template '" + name + "' includes itself");
    } else if (file = loader_.templateFile(name); !file || !file->exists) {
        fail(scope, at,
             file ? "no template '" + name + "' (" + file->label + ")"
                  : "'" + name + "' cannot name a template file");
    } else {
        // A file that exists may still have no document; its problems are passed on here, and
        // callers test the document themselves.
        errors_.append(file->errors);
        return file;
    }
    return nullptr;
}

SceneObject& LoadJob::finishInstance(SceneObject* root, const std::string& name, const Json& json,
                                     SceneObject* parent, Scope& scope, const std::string& path) {
    // An empty object takes the place of a copy that could not be made, so the entry's own keys,
    // its id among them, are still applied and checked.
    if (!root) root = &createObject(name, parent);
    // The copy takes its own name at once, before any path looks for it.
    if (const auto own = json.find("name"); own != json.end() && own->is_string())
        rename(*root, own->get<std::string>());
    // The "name" key comes by again here and changes nothing, as rename returns on an equal name.
    applyKeys(*root, json, scope, path, Site::Instance);
    return *root;
}

void LoadJob::applyKeys(SceneObject& object, const Json& json, Scope& scope,
                        const std::string& path, Site site) {
    for (const auto& [key, value] : json.items())
        applyKey(object, key, value, scope, path, site);
}

// Checks that the key may stand at this site, then applies it. A value of the wrong kind is
// reported and leaves the object as it was, and the keys after it still apply.
void LoadJob::applyKey(SceneObject& object, const std::string& key, const Json& value, Scope& scope,
                       const std::string& path, Site site) {
    const std::string at = memberPath(path, key);
    if (!allowedAt(key, site == Site::Instance, site == Site::Override)) {
        if (key == "overrides") {
            fail(scope, at, "only a template copy takes overrides");
        } else {
            fail(scope, at, "unknown key '" + key + "'");
        }
        return;
    }
    std::string problem;
    if (key == "template") {
        return;  // the copy is made already
    } else if (key == "id") {
        addId(object, value, scope, at);
    } else if (key == "name" || key == "tag") {
        if (!value.is_string()) {
            fail(scope, at, "expected a string, got " + describeJson(value));
        } else if (key == "name") {
            rename(object, value.get<std::string>());
        } else {
            object.setTag(value.get<std::string>());
        }
    } else if (key == "layer") {
        if (const auto layer = readLayer(value, loader_.settings(), problem)) {
            object.setLayer(*layer);
        } else {
            fail(scope, at, problem);
        }
    } else if (key == "active") {
        if (value.is_boolean()) {
            // Only noted: the object stays inactive until activate, when all its fields are set.
            wantActive_[&object] = value.get<bool>();
        } else {
            fail(scope, at, "expected true or false, got " + describeJson(value));
        }
    } else if (key == "transform") {
        applyTransform(object, value, scope, at);
    } else if (key == "components") {
        applyComponents(object, value, scope, at);
    } else if (key == "children") {
        if (!value.is_array()) {
            fail(scope, at, "expected an array of objects, got " + describeJson(value));
            return;
        }
        // Builds each child whole. On a template copy they are added to the children that came
        // with the template.
        for (std::size_t i = 0; i < value.size(); ++i)
            buildObject(value[i], &object, scope, indexPath(at, i));
    } else if (key == "overrides") {
        applyOverrides(object, value, scope, at);
    }
}

void LoadJob::rename(SceneObject& object, const std::string& name) {
    if (object.name() == name) return;
    // The list it is in is indexed again at the next look-up (see firstNamed).
    const SceneObject* parent = object.parent();
    // An object without a parent is in the scene's root list, whose address serves as the key in
    // its case.
    names_.erase(parent ? static_cast<const void*>(parent) : &scene_.roots());
    object.setName(name);
}

// The first use of an id keeps it and a later one is reported with the place of the first. Ids are
// kept per scope, so two copies of one template can both hold the id "door" without a clash.
void LoadJob::addId(SceneObject& object, const Json& id, Scope& scope, const std::string& path) {
    if (!id.is_string() || id.get<std::string>().empty()) {
        fail(scope, path, "expected an id string, got " + describeJson(id));
        return;
    }
    const std::string name = id.get<std::string>();
    if (const auto first = scope.idSites.find(name); first != scope.idSites.end()) {
        fail(scope, path, "duplicate id '" + name + "' (first at " + first->second + ")");
        return;
    }
    scope.ids[name] = &object;
    scope.idSites[name] = path;
}

// Parts the JSON leaves out keep their values, so a template copy that gives only a position keeps
// the template's euler and scale.
void LoadJob::applyTransform(SceneObject& object, const Json& json, const Scope& scope,
                             const std::string& path) {
    if (!json.is_object()) {
        fail(scope, path,
             "expected an object with position, euler and scale, got " + describeJson(json));
        return;
    }
    Transform& t = object.transform();
    const FieldType& vec3 = FieldTraits<Vec3>::type();
    for (const auto& [key, value] : json.items()) {
        const std::string at = memberPath(path, key);
        if (key != "position" && key != "euler" && key != "scale") {
            fail(scope, at, "unknown key '" + key + "'");
            continue;
        }
        // A list for this key alone shows whether this value was read cleanly; the shared list may
        // already hold older problems. A bad value leaves its part of the transform unchanged.
        AssetErrors problems;
        FieldReadContext context;
        context.file = scope.file;
        context.errors = &problems;
        Vec3 v(0.0f);
        readField(&v, vec3, value, context, at);
        errors_.append(problems.list());
        if (!problems.empty()) continue;
        if (key == "position") t.setLocalPosition(v);
        if (key == "euler") t.setLocalEulerAngles(v);
        if (key == "scale") t.setLocalScale(v);
    }
}

void LoadJob::applyComponents(SceneObject& object, const Json& list, Scope& scope,
                              const std::string& path) {
    if (!list.is_array()) {
        fail(scope, path, "expected an array of components, got " + describeJson(list));
        return;
    }
    // On a template copy the n-th entry of a class changes the copy's n-th component of that
    // class; entries beyond those the copy has add components.
    std::map<const ComponentClass*, std::size_t> seen;
    // Taken before the loop adds anything, so an entry cannot match a component that an earlier
    // entry of this list has just added.
    const auto had = componentsByClass(object);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string at = indexPath(path, i);
        if (!entry.is_object()) {
            fail(scope, at, "expected a component object, got " + describeJson(entry));
            continue;
        }
        const auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) {
            fail(scope, at, "a component needs its class name in \"type\"");
            continue;
        }
        const std::string className = type->get<std::string>();
        const ComponentClass* cls = ComponentRegistry::instance().find(className);
        if (!cls) {
            fail(scope, memberPath(at, "type"), "unknown component '" + className + "'");
            continue;
        }
        // If the copy has one component of a class and the list has two entries for it, the first
        // (n = 0) changes that component and the second (n = 1) adds another. Entries skipped
        // above are not counted.
        const std::size_t n = seen[cls]++;
        const auto existing = had.find(cls->type);
        Component* component = existing != had.end() && n < existing->second.size()
                                   ? existing->second[n]
                                   : &object.addComponent(cls->create());
        applyComponent(*component, *cls, entry, scope, at);
    }
}

// Sets the enabled flag at once but only queues the fields, since a reference may name an object
// that is not built yet.
void LoadJob::applyComponent(Component& component, const ComponentClass& cls, const Json& json,
                             Scope& scope, const std::string& path) {
    for (const auto& [key, value] : json.items()) {
        const std::string at = memberPath(path, key);
        if (key == "type") continue;
        if (key == "enabled") {
            if (value.is_boolean()) {
                component.setEnabled(value.get<bool>());
            } else {
                fail(scope, at, "expected true or false, got " + describeJson(value));
            }
        } else if (key == "fields") {
            if (!value.is_object()) {
                fail(scope, at, "expected an object of field values, got " + describeJson(value));
                continue;
            }
            for (const auto& [fieldName, fieldValue] : value.items()) {
                const std::string fieldAt = memberPath(at, fieldName);
                const FieldInfo* field = cls.field(fieldName);
                if (!field) {
                    fail(scope, fieldAt, cls.name + " has no field '" + fieldName + "'");
                    continue;
                }
                // A template's fields are queued before those of the entry that copies it. When
                // both give the same field, the copy's value is read later and stands.
                fields_.push_back({&component, field, &fieldValue, &scope, fieldAt});
            }
        } else {
            fail(scope, at, "unknown key '" + key + "'");
        }
    }
    // Checks look at finished values, so they wait until the last queued field is set.
    if (cls.check) checks_.push_back({&component, &cls, scope.file, path});
}

// Each key is a path starting from the copy's root. The object found takes placement keys only:
// {"name": "x"} here is reported as an unknown key.
void LoadJob::applyOverrides(SceneObject& root, const Json& overrides, Scope& scope,
                             const std::string& path) {
    if (!overrides.is_object()) {
        fail(scope, path,
             "expected an object of paths in the copy, got " + describeJson(overrides));
        return;
    }
    for (const auto& [target, value] : overrides.items()) {
        const std::string at = memberPath(path, target);
        std::string problem;
        SceneObject* object = followPath(&root, target, scope, problem);
        if (!object) {
            fail(scope, at, problem);
        } else if (!value.is_object()) {
            fail(scope, at, "expected an object, got " + describeJson(value));
        } else {
            applyKeys(*object, value, scope, at, Site::Override);
        }
    }
}

void LoadJob::setFields() {
    setFields(fields_.size());
}

// Goes on from where the last call stopped: with five fields and a count of two, the calls return
// false, false and true. The call that returns true has run the checks, and another one would run
// them again.
bool LoadJob::setFields(std::size_t count) {
    for (; count > 0 && fieldsSet_ < fields_.size(); --count) {
        // This refers into fields_, so nothing may queue more fields while one is being read.
        const PendingField& f = fields_[fieldsSet_++];
        Scope* scope = f.scope;
        FieldReadContext context;
        context.assets = &loader_.assets();
        context.fetchAssets = options_.fetchAssets;
        context.settings = &loader_.settings();
        context.file = scope->file;
        context.errors = &errors_;
        // References are looked up in the scope of the file the value was written in, so ids in a
        // template copy lead to that copy's objects.
        context.resolve = [this, scope](const Json& v, const FieldType& t, std::string& problem) {
            return resolve(v, t, *scope, problem);
        };
        readField(f.field->address(*f.component), *f.field->type, *f.value, context, f.path);
    }
    if (fieldsSet_ < fields_.size()) return false;
    for (const PendingCheck& c : checks_) {
        for (std::string& problem : c.cls->check(*c.component))
            errors_.add(c.file, c.path, std::move(problem));
    }
    return true;
}

// Looks at the objects this job made, inactive ones too. Classes must match exactly: a component
// of a derived class does not meet the need.
void LoadJob::checkNeeds(const SceneNeeds& needs) {
    std::unordered_set<std::type_index> made;
    for (const SceneObject* o : created_) {
        for (const auto& c : o->components()) {
            const Component& component = *c;
            made.insert(std::type_index(typeid(component)));
        }
    }
    const Scope& scope = scopes_.front();
    for (const NeededComponent& need : needs.components) {
        const ComponentClass* cls = ComponentRegistry::instance().find(need.className);
        // A class the registry does not know can never be met and is reported with an ending of
        // its own.
        if (cls && made.count(cls->type)) continue;
        fail(scope, "",
             "the game needs " + need.role + " (a " + need.className + " component)" +
                 (cls ? "; no object here has one" : ", a class it does not know"));
    }
}

void LoadJob::activate(const std::vector<SceneObject*>& roots) {
    // Below an inactive root these flags wake nobody yet.
    const std::unordered_set<const SceneObject*> rootSet(roots.begin(), roots.end());
    // Children first, roots after: were a root woken earlier, objects below it could become active
    // before their own flags were set.
    for (SceneObject* o : created_) {
        if (!rootSet.count(o)) o->setActive(wantActive_[o]);
    }
    // Any problem in the list keeps the roots inactive, though the objects below them have their
    // flags by now.
    if (!options_.activate || !errors_.empty()) return;
    for (SceneObject* root : roots)
        root->setActive(wantActive_[root]);
}

}  // namespace tb
