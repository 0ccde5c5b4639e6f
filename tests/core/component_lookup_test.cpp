// Looking components up by class: getComponent answers as dynamic_cast would for every kind of
// class a scene holds (its own class, a class up a ComponentOf chain, a shared abstract base
// that is not made with ComponentOf, an interface beside Component), without its cost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.hpp"

namespace tb {
namespace {

// A family with a shared abstract base, as the colliders have.
class Shape : public Component {
public:
    virtual int corners() const = 0;
};
class Square : public ComponentOf<Square, Shape> {
public:
    int corners() const override { return 4; }
};
// An interface beside Component, as the render contributors have.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual int layer() const = 0;
};
class Sprite : public ComponentOf<Sprite>, public Drawable {
public:
    int layer() const override { return 2; }
};
// A chain of component classes, each made with ComponentOf.
class Vehicle : public ComponentOf<Vehicle> {};
class Tank : public ComponentOf<Tank, Vehicle> {};
class Unrelated : public ComponentOf<Unrelated> {};
// A shared base that is keyed itself, as the colliders' is, with one member made through a
// template between them, as the axial colliders are.
class Wheel : public Component {
public:
    using KeyedClass = Wheel;
    bool isClass(const void* key) const override {
        return key == &ComponentKey<Wheel>::value || Component::isClass(key);
    }
};
template <class Derived>
class RoundPart : public ComponentOf<Derived, Wheel> {};
class Tyre : public RoundPart<Tyre> {};
class Rim : public ComponentOf<Rim, Wheel> {};

template <class T>
bool findsAsDynamicCastDoes(const SceneObject& o) {
    T* expected = nullptr;
    for (const auto& c : o.components()) {
        if ((expected = dynamic_cast<T*>(c.get()))) break;
    }
    return o.getComponent<T>() == expected && o.getComponents<T>().size() == (expected ? 1u : 0u);
}

TEST(ComponentLookup, FindsEachClassAsDynamicCastWould) {
    Scene scene;
    SceneObject& square = scene.createObject("square");
    square.addComponent<Unrelated>();
    square.addComponent<Square>();
    SceneObject& sprite = scene.createObject("sprite");
    sprite.addComponent<Sprite>();
    SceneObject& tank = scene.createObject("tank");
    tank.addComponent<Tank>();
    SceneObject& tyre = scene.createObject("tyre");
    tyre.addComponent<Tyre>();
    SceneObject& rim = scene.createObject("rim");
    rim.addComponent<Unrelated>();
    rim.addComponent<Rim>();

    for (const SceneObject* o : {&square, &sprite, &tank, &tyre, &rim}) {
        SCOPED_TRACE(o->name());
        EXPECT_TRUE(findsAsDynamicCastDoes<Square>(*o));
        EXPECT_TRUE(findsAsDynamicCastDoes<Shape>(*o));
        EXPECT_TRUE(findsAsDynamicCastDoes<Sprite>(*o));
        EXPECT_TRUE(findsAsDynamicCastDoes<Drawable>(*o));
        EXPECT_TRUE(findsAsDynamicCastDoes<Vehicle>(*o));
        EXPECT_TRUE(findsAsDynamicCastDoes<Tank>(*o));
        EXPECT_TRUE(findsAsDynamicCastDoes<Unrelated>(*o));
        EXPECT_TRUE(findsAsDynamicCastDoes<const Tank>(*o));
        EXPECT_TRUE(findsAsDynamicCastDoes<Wheel>(*o));
        EXPECT_TRUE(findsAsDynamicCastDoes<RoundPart<Tyre>>(*o));
        EXPECT_TRUE(findsAsDynamicCastDoes<Tyre>(*o));
        EXPECT_TRUE(findsAsDynamicCastDoes<Rim>(*o));
    }
    EXPECT_EQ(square.getComponent<Shape>()->corners(), 4);
    EXPECT_EQ(sprite.getComponent<Drawable>()->layer(), 2);
    EXPECT_EQ(tank.getComponent<Vehicle>(), tank.getComponent<Tank>());
    EXPECT_EQ(tyre.getComponent<Wheel>(), tyre.getComponent<Tyre>());
}

TEST(ComponentLookup, ACopyIsFoundByItsClass) {
    Scene scene;
    SceneObject& original = scene.createObject("original", nullptr, false);
    original.addComponent<Tank>();
    SceneObject& copy = scene.instantiate(original);
    ASSERT_NE(copy.getComponent<Vehicle>(), nullptr);
    EXPECT_EQ(copy.getComponent<Vehicle>(), copy.getComponent<Tank>());
    EXPECT_NE(copy.getComponent<Tank>(), original.getComponent<Tank>());
}

// The scene's own list of a class's components stays true to the scene through every change
// that could leave it behind.
TEST(ComponentLookup, TheScenesListOfAClassFollowsTheScene) {
    Scene scene;
    auto vehicles = [&] {
        std::vector<std::string> names;
        scene.forEachComponentOf<Vehicle>([&](Vehicle& v) { names.push_back(v.object().name()); });
        return names;
    };
    SceneObject& parked = scene.createObject("parked", nullptr, false);
    parked.addComponent<Tank>();
    SceneObject& other = scene.createObject("other");
    other.addComponent<Unrelated>();
    SceneObject& car = scene.createObject("car", &parked);
    car.addComponent<Vehicle>();
    EXPECT_EQ(vehicles(), (std::vector<std::string>{"parked", "car"}));

    other.addComponent<Vehicle>();
    scene.instantiate(parked).setName("copy");
    EXPECT_EQ(vehicles(), (std::vector<std::string>{"parked", "car", "other", "copy", "car"}));

    car.transform().setParent(&other.transform());
    scene.destroy(parked);
    scene.step(0.01);
    EXPECT_EQ(vehicles(), (std::vector<std::string>{"other", "car", "copy", "car"}));
}

}  // namespace
}  // namespace tb
