/*
 * Looks up component classes, their fields and methods, and walks the references inside a
 * component. The registry owns the classes in a list, and two maps point into it by name and by
 * type. Lookups give null when nothing matches.
 */
#include "engine/core/reflection.hpp"

namespace tb {

const FieldInfo* ComponentClass::field(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

const MethodInfo* ComponentClass::method(std::string_view methodName) const {
    for (const MethodInfo& m : methods) {
        if (m.name == methodName) return &m;
    }
    return nullptr;
}

namespace {
// Recurses through arrays, so a vector of vectors of refs reaches each inner ref; a null ref is
// visited too.
void visitValue(void* value, const FieldType& type,
                const std::function<void(RefBase&, const FieldType&)>& visit) {
    switch (type.kind) {
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            // Ref<T> adds no data to its only base, so the field's address serves as a RefBase.
            visit(*static_cast<RefBase*>(value), type);
            break;
        case FieldKind::Array: {
            // Arrays of plain values are skipped whole, without touching their elements.
            const FieldKind ek = type.element->kind;
            if (ek != FieldKind::ObjectRef && ek != FieldKind::ComponentRef &&
                ek != FieldKind::Array)
                break;
            const std::size_t n = type.size(value);
            for (std::size_t i = 0; i < n; ++i)
                visitValue(type.at(value, i), *type.element, visit);
            break;
        }
        default:
            break;
    }
}
}  // namespace

void ComponentClass::forEachRef(
    Component& c, const std::function<void(RefBase&, const FieldType&)>& visit) const {
    for (const FieldInfo& f : fields)
        visitValue(f.address(c), *f.type, visit);
}

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::insert(std::unique_ptr<ComponentClass> c) {
    // Both maps take the raw pointer before the move below empties c; the class itself stays put
    // on the heap. A repeated name leads to the newer class, while emplace keeps a type's first
    // entry.
    byName_[c->name] = c.get();
    byType_.emplace(c->type, c.get());
    classes_.push_back(std::move(c));
}

const ComponentClass* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentClass* ComponentRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ComponentClass*> ComponentRegistry::all() const {
    std::vector<const ComponentClass*> out;
    // Lists classes in the order they were registered.
    out.reserve(classes_.size());
    for (const auto& c : classes_)
        out.push_back(c.get());
    return out;
}

}  // namespace tb
