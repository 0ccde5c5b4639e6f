#pragma once
// Components for the scene loader tests: one with a field of every kind, a plain one to point
// component references at, and one whose class check reports a problem.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/generated/mesh_data.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"

namespace tb::testing {

// A made-up asset kind, "crate", served by a resolver the tests set up.
struct Crate {
    std::string label;
};

template <class A>
class Handle {
public:
    Handle() = default;
    Handle(std::string name, std::shared_ptr<const A> asset)
        : name_(std::move(name)), asset_(std::move(asset)) {}
    const std::string& name() const { return name_; }
    const std::shared_ptr<const A>& asset() const { return asset_; }

private:
    std::string name_;
    std::shared_ptr<const A> asset_;
};
using CrateHandle = Handle<Crate>;
using MeshRef = Handle<MeshData>;

// An asset kind whose handle type never got the loader's hooks.
struct Unloadable {
    std::string name;
};

}  // namespace tb::testing

// The loader's hooks for the handles, as an owning module would give them.
namespace tb {
template <>
struct FieldTraits<testing::CrateHandle> {
    static const FieldType& type() {
        return assetFieldType<testing::CrateHandle, testing::Crate>("crate");
    }
};
template <>
struct FieldTraits<testing::MeshRef> {
    static const FieldType& type() { return assetFieldType<testing::MeshRef, MeshData>("mesh"); }
};
template <>
struct FieldTraits<testing::Unloadable> {
    static const FieldType& type() {
        return detail::simpleType<testing::Unloadable>(FieldKind::Asset, "unloadable");
    }
};
}  // namespace tb

namespace tb::testing {

enum class Mood { Calm, Angry, Sleepy };

class Marker : public ComponentOf<Marker> {
public:
    std::string note;
    static void describe(ClassBuilder<Marker>& b) { b.field("note", &Marker::note); }
};

class Gadget : public ComponentOf<Gadget> {
public:
    int count = 0;
    float speed = 0;
    bool armed = false;
    std::string label;
    Vec2 size{0.0f};
    Vec3 offset{0.0f};
    Color tint;
    LayerMask hits;
    Mood mood = Mood::Calm;
    Ref<SceneObject> target;
    Ref<Gadget> partner;
    Ref<Marker> marker;
    Ref<Component> anything;
    CrateHandle crate;
    MeshRef mesh;
    Unloadable unloadable;
    std::vector<int> prices;
    std::vector<Ref<SceneObject>> spots;
    std::vector<std::vector<float>> table;

    // What the component saw when it woke up.
    Vec3 awakePosition{-1.0f};
    std::string awakeTarget;
    int awakePartnerCount = -1;
    static inline std::vector<std::string>* awakeLog = nullptr;  // set by a test while it loads

    static void describe(ClassBuilder<Gadget>& b) {
        b.field("count", &Gadget::count)
            .field("speed", &Gadget::speed)
            .field("armed", &Gadget::armed)
            .field("label", &Gadget::label)
            .field("size", &Gadget::size)
            .field("offset", &Gadget::offset)
            .field("tint", &Gadget::tint)
            .field("hits", &Gadget::hits)
            .enumField("mood", &Gadget::mood, {"Calm", "Angry", "Sleepy"})
            .field("target", &Gadget::target)
            .field("partner", &Gadget::partner)
            .field("marker", &Gadget::marker)
            .field("anything", &Gadget::anything)
            .field("crate", &Gadget::crate)
            .field("mesh", &Gadget::mesh)
            .field("unloadable", &Gadget::unloadable)
            .field("prices", &Gadget::prices)
            .field("spots", &Gadget::spots)
            .field("table", &Gadget::table);
    }

    void Awake() override {
        awakePosition = transform().position();
        awakeTarget = target ? target->name() : "";
        awakePartnerCount = partner ? partner->count : -1;
        if (awakeLog) awakeLog->push_back(object().name());
    }
};

// A control that names a method of its target, checked when it is loaded.
class Wire : public ComponentOf<Wire> {
public:
    Ref<Component> target;
    std::string method;
    static void describe(ClassBuilder<Wire>& b) {
        b.field("target", &Wire::target).field("method", &Wire::method).check(&Wire::problems);
    }
    std::vector<std::string> problems() const {
        const ComponentClass* cls = target ? target->componentClass() : nullptr;
        if (cls && !method.empty() && !cls->method(method))
            return {"no method '" + method + "' on " + cls->name};
        return {};
    }
};

inline void registerTestComponents() {
    ComponentRegistry::instance().add<Gadget>("Gadget");
    ComponentRegistry::instance().add<Marker>("Marker");
    ComponentRegistry::instance().add<Wire>("Wire");
}

}  // namespace tb::testing
