#pragma once
// A scene with a physics world, helpers to build bodies and colliders, and a component that
// writes down every contact call it gets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/sphere_collider.hpp"

namespace tb::testing {

// The same call in a row written once: {"trigger enter x", "trigger stay x * many",
// "trigger exit x"}.
inline std::vector<std::string> runs(const std::vector<std::string>& events) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < events.size();) {
        std::size_t j = i;
        while (j < events.size() && events[j] == events[i])
            ++j;
        out.push_back(j - i > 1 ? events[i] + " * many" : events[i]);
        i = j;
    }
    return out;
}

// Writes "trigger enter other", "collision stay other" and so on, and can react to a call.
class ContactLog : public ComponentOf<ContactLog> {
public:
    std::vector<std::string> events;
    std::vector<ContactPoint> lastContacts;
    Collision lastCollision;
    // Called after each entry is written, with the entry.
    std::function<void(const std::string&)> react;

    void collisionEnter(const Collision& c) override { collision("enter", c); }
    void collisionStay(const Collision& c) override { collision("stay", c); }
    void collisionExit(const Collision& c) override { collision("exit", c); }
    void triggerEnter(Collider& other) override { note("trigger enter " + other.object().name()); }
    void triggerStay(Collider& other) override { note("trigger stay " + other.object().name()); }
    void triggerExit(Collider& other) override { note("trigger exit " + other.object().name()); }

    std::vector<std::string> take() { return std::exchange(events, {}); }
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(events.begin(), events.end(), entry));
    }

private:
    void collision(const std::string& phase, const Collision& c) {
        lastCollision = c;
        lastContacts.assign(c.contacts.begin(), c.contacts.end());
        lastCollision.contacts = {};
        note("collision " + phase + " " + c.object->name());
    }
    void note(const std::string& entry) {
        events.push_back(entry);
        if (react) react(entry);
    }
};

// Runs test code inside the physics or frame tick of an object.
class TickHook : public ComponentOf<TickHook> {
public:
    std::function<void()> onPhysicsTick;
    std::function<void()> onFrameTick;
    void physicsTick(float) override {
        if (onPhysicsTick) onPhysicsTick();
    }
    void frameTick(float) override {
        if (onFrameTick) onFrameTick();
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : world(scene.addSystem(std::make_unique<PhysicsWorld>())) {}

    // Frames of exactly one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            scene.step(0.02);
    }

    SceneObject& object(const std::string& name, const Vec3& position = Vec3(0.0f),
                        SceneObject* parent = nullptr) {
        SceneObject& o = scene.createObject(name, parent);
        o.transform().setPosition(position);
        return o;
    }
    RigidBody& body(SceneObject& o, float mass = 1.0f, bool gravity = true) {
        auto& b = o.addComponent<RigidBody>();
        b.setMass(mass);
        b.setUseGravity(gravity);
        return b;
    }
    BoxCollider& box(SceneObject& o, const Vec3& size = Vec3(1.0f), bool trigger = false) {
        auto& c = o.addComponent<BoxCollider>();
        c.setSize(size);
        c.setTrigger(trigger);
        return c;
    }
    SphereCollider& sphere(SceneObject& o, float radius = 0.5f, bool trigger = false) {
        auto& c = o.addComponent<SphereCollider>();
        c.setRadius(radius);
        c.setTrigger(trigger);
        return c;
    }
    ContactLog& log(SceneObject& o) { return o.addComponent<ContactLog>(); }
    // A static floor whose top is at y = 0.
    SceneObject& ground(float friction = 0.6f) {
        SceneObject& g = object("ground", Vec3(0, -0.5f, 0));
        box(g, Vec3(100, 1, 100)).setFriction(friction);
        return g;
    }

    Scene scene;
    PhysicsWorld& world;
};

}  // namespace tb::testing
