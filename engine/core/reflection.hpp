#pragma once
// The one list of every component class: its name, how to make one, its authored fields and the
// methods that scheduled calls and controls may call by name. The scene loader, the validator,
// the debug dump and template copies all read this list; no component parses its own data.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

namespace tb {

enum class FieldKind {
    Int,
    Float,
    Bool,
    String,
    Vec2,
    Vec3,
    Color,
    LayerMask,
    Enum,
    ObjectRef,     // Ref<SceneObject>
    ComponentRef,  // Ref<SomeComponent>
    Asset,         // a shared asset (sprite, mesh, material, clip...); `name` says which kind
    Array,         // std::vector of `element`
};

// Describes the C++ type of a field so the loader can read and write it without knowing it.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::string name;                    // "int", "TankScript", "sprite", "array<int>"...
    const FieldType* element = nullptr;  // arrays
    std::vector<std::string> enumNames;  // enums, by underlying value 0..n-1
    std::function<bool(const Trackable&)> accepts;  // refs: whether a target fits
    std::function<std::size_t(const void*)> size;   // arrays
    std::function<void(void*, std::size_t)> resize;
    std::function<void*(void*, std::size_t)> at;
    const std::type_info* target = nullptr;  // component refs: the class referred to
    // Assets: stores the asset found under a name (null when the loader only checks the name)
    // and reads back the name held. See assetFieldType.
    std::function<void(void*, const std::string&, std::shared_ptr<const void>)> assignAsset;
    std::function<std::string(const void*)> assetName;
};

// Specialised for every type a field may have. Modules add their own asset kinds by
// specialising it for their handle types.
template <class M, class Enable = void>
struct FieldTraits;

namespace detail {
template <class M>
const FieldType& simpleType(FieldKind kind, const char* name) {
    static const FieldType t = [&] {
        FieldType f;
        f.kind = kind;
        f.name = name;
        return f;
    }();
    return t;
}
}  // namespace detail

template <>
struct FieldTraits<int> {
    static const FieldType& type() { return detail::simpleType<int>(FieldKind::Int, "int"); }
};
template <>
struct FieldTraits<float> {
    static const FieldType& type() { return detail::simpleType<float>(FieldKind::Float, "float"); }
};
template <>
struct FieldTraits<bool> {
    static const FieldType& type() { return detail::simpleType<bool>(FieldKind::Bool, "bool"); }
};
template <>
struct FieldTraits<std::string> {
    static const FieldType& type() {
        return detail::simpleType<std::string>(FieldKind::String, "string");
    }
};
template <>
struct FieldTraits<Vec2> {
    static const FieldType& type() { return detail::simpleType<Vec2>(FieldKind::Vec2, "vec2"); }
};
template <>
struct FieldTraits<Vec3> {
    static const FieldType& type() { return detail::simpleType<Vec3>(FieldKind::Vec3, "vec3"); }
};
template <>
struct FieldTraits<Color> {
    static const FieldType& type() { return detail::simpleType<Color>(FieldKind::Color, "color"); }
};
template <>
struct FieldTraits<LayerMask> {
    static const FieldType& type() {
        return detail::simpleType<LayerMask>(FieldKind::LayerMask, "layermask");
    }
};

template <>
struct FieldTraits<Ref<SceneObject>> {
    static const FieldType& type() {
        static const FieldType t = [] {
            FieldType f;
            f.kind = FieldKind::ObjectRef;
            f.name = "object";
            f.accepts = [](const Trackable& x) {
                return dynamic_cast<const SceneObject*>(&x) != nullptr;
            };
            return f;
        }();
        return t;
    }
};

template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const FieldType& type() {
        static const FieldType t = [] {
            FieldType f;
            f.kind = FieldKind::ComponentRef;
            f.name = "component";
            f.accepts = [](const Trackable& x) { return dynamic_cast<const T*>(&x) != nullptr; };
            f.target = &typeid(T);
            return f;
        }();
        return t;
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static const FieldType& type() {
        static const FieldType t = [] {
            FieldType f;
            f.kind = FieldKind::Array;
            f.name = "array<" + FieldTraits<E>::type().name + ">";
            f.element = &FieldTraits<E>::type();
            f.size = [](const void* v) { return static_cast<const std::vector<E>*>(v)->size(); };
            f.resize = [](void* v, std::size_t n) { static_cast<std::vector<E>*>(v)->resize(n); };
            f.at = [](void* v, std::size_t i) -> void* {
                return &(*static_cast<std::vector<E>*>(v))[i];
            };
            return f;
        }();
        return t;
    }
};

// The field type of an asset handle H of the kind `kind` ("sprite", "mesh"...): H is made from
// its name and the shared asset, H(std::string, std::shared_ptr<const A>), and tells its name
// back through name(). A module gives its handle this type by specialising FieldTraits<H>.
template <class H, class A>
const FieldType& assetFieldType(const char* kind) {
    static const FieldType t = [&] {
        FieldType f;
        f.kind = FieldKind::Asset;
        f.name = kind;
        f.assignAsset = [](void* v, const std::string& name, std::shared_ptr<const void> asset) {
            *static_cast<H*>(v) = H(name, std::static_pointer_cast<const A>(std::move(asset)));
        };
        f.assetName = [](const void* v) { return std::string(static_cast<const H*>(v)->name()); };
        return f;
    }();
    return t;
}

struct FieldInfo {
    std::string name;
    const FieldType* type;
    std::function<void*(Component&)> address;
};

using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;

struct MethodInfo {
    std::string name;
    FieldKind argument;  // Bool, Int, Float, String; Enum stands for "no argument"
    std::function<void(Component&, const MethodArg&)> call;
    bool takesArgument() const { return argument != FieldKind::Enum; }
};

struct ComponentClass {
    ComponentClass(std::string n, std::type_index t) : name(std::move(n)), type(t) {}
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<std::unique_ptr<FieldType>> ownedTypes;  // enum types declared by this class
    // What is wrong with a loaded component beyond its single fields (a control wired to a
    // method that does not exist...), one line per problem; the scene loader reports them.
    std::function<std::vector<std::string>(const Component&)> check;

    const FieldInfo* field(std::string_view fieldName) const;
    const MethodInfo* method(std::string_view methodName) const;
    // Calls every reference field (arrays included) of a component of this class.
    void forEachRef(Component& c,
                    const std::function<void(RefBase&, const FieldType&)>& visit) const;
};

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ComponentClass& c) : class_(c) {}

    template <class M>
    ClassBuilder& field(std::string name, M T::*member) {
        class_.fields.push_back(
            {std::move(name), &FieldTraits<M>::type(),
             [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }});
        return *this;
    }
    // An enum stored as its underlying int, read and written by its names.
    template <class E>
    ClassBuilder& enumField(std::string name, E T::*member, std::vector<std::string> names) {
        static_assert(sizeof(E) == sizeof(int));
        auto t = std::make_unique<FieldType>();
        t->kind = FieldKind::Enum;
        t->name = name;
        t->enumNames = std::move(names);
        class_.fields.push_back({std::move(name), t.get(), [member](Component& c) -> void* {
                                     return &(static_cast<T&>(c).*member);
                                 }});
        class_.ownedTypes.push_back(std::move(t));
        return *this;
    }
    ClassBuilder& method(std::string name, void (T::*fn)()) {
        class_.methods.push_back(
            {std::move(name), FieldKind::Enum,
             [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    ClassBuilder& method(std::string name, void (T::*fn)(bool)) {
        return withArg<bool>(std::move(name), fn, FieldKind::Bool);
    }
    ClassBuilder& method(std::string name, void (T::*fn)(int)) {
        return withArg<int>(std::move(name), fn, FieldKind::Int);
    }
    ClassBuilder& method(std::string name, void (T::*fn)(float)) {
        return withArg<float>(std::move(name), fn, FieldKind::Float);
    }
    ClassBuilder& method(std::string name, void (T::*fn)(std::string)) {
        return withArg<std::string>(std::move(name), fn, FieldKind::String);
    }

    // Checks the loader runs on every loaded component of the class, once its fields are set.
    ClassBuilder& check(std::vector<std::string> (T::*fn)() const) {
        class_.check = [fn](const Component& c) { return (static_cast<const T&>(c).*fn)(); };
        return *this;
    }

private:
    template <class A, class F>
    ClassBuilder& withArg(std::string name, F fn, FieldKind kind) {
        class_.methods.push_back({std::move(name), kind, [fn](Component& c, const MethodArg& a) {
                                      const A* v = std::get_if<A>(&a);
                                      (static_cast<T&>(c).*fn)(v ? *v : A{});
                                  }});
        return *this;
    }
    ComponentClass& class_;
};

// The game's static registry of component classes.
class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    // Registers T under `name` (once; a second call returns the first entry), filling fields and
    // methods from T::describe(ClassBuilder<T>&) when T has one.
    template <class T>
    ComponentClass& add(std::string name) {
        if (const ComponentClass* existing = find(std::type_index(typeid(T)))) {
            return const_cast<ComponentClass&>(*existing);
        }
        auto c = std::make_unique<ComponentClass>(std::move(name), std::type_index(typeid(T)));
        c->create = [] { return std::make_unique<T>(); };
        ComponentClass& ref = *c;
        insert(std::move(c));
        if constexpr (requires(ClassBuilder<T> & b) { T::describe(b); }) {
            ClassBuilder<T> builder(ref);
            T::describe(builder);
        }
        return ref;
    }

    const ComponentClass* find(std::string_view name) const;
    const ComponentClass* find(std::type_index type) const;
    std::vector<const ComponentClass*> all() const;

private:
    void insert(std::unique_ptr<ComponentClass> c);
    std::vector<std::unique_ptr<ComponentClass>> classes_;
    std::map<std::string, ComponentClass*, std::less<>> byName_;
    std::map<std::type_index, ComponentClass*> byType_;
};

}  // namespace tb
