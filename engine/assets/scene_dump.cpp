/*
 * Turns a scene or a single object tree into indented text by recursion: an object writes its own
 * lines, then its children one level deeper, all appended to one string. Field values go through
 * writeField, with refPath supplied so that references come out as readable paths.
 */
#include "engine/assets/scene_dump.hpp"

#include "engine/assets/field_writer.hpp"
#include "engine/assets/json_file.hpp"

namespace tb {
namespace {

Json refPath(const Trackable* target, const FieldType&) {
    if (!target) return Json();
    if (const auto* o = dynamic_cast<const SceneObject*>(target)) return scenePath(*o);
    const auto* c = dynamic_cast<const Component*>(target);
    if (!c) return Json();
    const ComponentClass* cls = c->componentClass();
    return scenePath(c->object()) + ":" + (cls ? cls->name : std::string("?"));
}

std::string vec(const Vec3& v) {
    return writeField(&v, FieldTraits<Vec3>::type(), {}).dump();
}

// Tag, layer and inactive state appear only when they differ from "Untagged", 0 and active, so a
// bare name line means the defaults.
void dump(const SceneObject& o, int depth, std::string& out) {
    const std::string indent(depth * 2, ' ');
    out += indent + o.name();
    if (o.tag() != "Untagged") out += "  tag " + o.tag();
    if (o.layer() != 0) out += "  layer " + std::to_string(o.layer());
    if (!o.activeSelf()) out += "  inactive";
    out += "\n";
    const Transform& t = o.transform();
    out += indent + "  position " + vec(t.localPosition()) + "  euler " +
           vec(t.localEulerAngles()) + "  scale " + vec(t.localScale()) + "\n";
    for (const auto& c : o.components()) {
        const ComponentClass* cls = c->componentClass();
        out += indent + "  [" + (cls ? cls->name : std::string("unregistered component")) + "]";
        if (!c->enabled()) out += " disabled";
        out += "\n";
        // Without a registered class there is no field list to walk.
        if (!cls) continue;
        for (const FieldInfo& f : cls->fields)
            out += indent + "    " + f.name + " = " +
                   writeField(f.address(*c), *f.type, refPath).dump() + "\n";
    }
    for (std::size_t i = 0; i < o.childCount(); ++i)
        dump(o.child(i), depth + 1, out);
}

}  // namespace

// Prepends names while climbing to the root: for Gun below Tank the path is first "/Gun", then
// "/Tank/Gun".
std::string scenePath(const SceneObject& object) {
    std::string path;
    for (const SceneObject* o = &object; o; o = o->parent())
        path = "/" + o->name() + path;
    return path;
}

std::string dumpObject(const SceneObject& object) {
    std::string out;
    dump(object, 0, out);
    return out;
}

std::string dumpScene(const Scene& scene) {
    std::string out;
    for (const SceneObject* root : scene.roots())
        dump(*root, 0, out);
    return out;
}

}  // namespace tb
