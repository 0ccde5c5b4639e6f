#pragma once
// The field type of a reference to a role (an interface a component of an upper folder fills):
// it takes any component that fills the role, and the loader's messages name the class that
// fills it in the game ("object 'Garage' has no userdata"), as a reference to that class would.
// A role given this type specialises tb::FieldTraits<tb::Ref<Role>> with it.
#include <typeinfo>

#include "engine/core/reflection.hpp"

namespace game {

template <class Role>
const tb::FieldType& roleRefType(const char* filledBy) {
    static const tb::FieldType t = [&] {
        tb::FieldType f;
        f.kind = tb::FieldKind::ComponentRef;
        f.name = filledBy;
        f.accepts = [](const tb::Trackable& x) { return dynamic_cast<const Role*>(&x) != nullptr; };
        f.target = &typeid(Role);
        return f;
    }();
    return t;
}

}  // namespace game
