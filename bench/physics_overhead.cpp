// What the engine's physics costs over the physics library alone. Each iteration drops the same
// pile of boxes and balls onto a floor twice, built in the same run: once as scene objects with
// RigidBody and collider components stepped by the scene (components' ticks, transform sync,
// contact reports), once as a bare library world with the same shapes and settings. The two
// are stepped in turns through the fall, the pile-up and the settling. Counters: milliseconds
// per step of each, and `ratio`, engine over library (goal: 1.25 or less).
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/sphere_collider.hpp"

namespace {

constexpr float kStep = 0.02f;
constexpr int kStepsPerDrop = 150;  // three seconds
constexpr float kHalf = 0.4f;       // boxes of 0.8, balls of radius 0.4

struct Drop {
    tb::Vec3 position;
    bool ball;
};

// Columns of bodies 1.2 apart, ten high, every other one a ball, so the columns topple.
std::vector<Drop> pile(int count) {
    std::vector<Drop> drops;
    const int columns = static_cast<int>(std::ceil(std::sqrt(count / 10.0)));
    for (int i = 0; i < count; ++i) {
        const int column = (i / 10) % (columns * columns), level = i % 10;
        const float x = static_cast<float>(column % columns) * 1.2f;
        const float z = static_cast<float>(column / columns) * 1.2f;
        drops.push_back({{x + 0.05f * level, 1.0f + 0.9f * level, z}, i % 2 == 1});
    }
    return drops;
}

// The library's world with the settings the engine gives the same objects.
class RawWorld {
public:
    explicit RawWorld(const std::vector<Drop>& drops) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);
        // Material roots and drag as the engine converts them: friction 0.6, angular drag 0.05.
        const float friction = std::sqrt(0.6f);
        const float angularDamping = 1.0f - std::pow(1.0f - 0.05f * kStep, 1.0f / kStep);

        ground_.setMargin(0.04f);
        floor_.setCollisionShape(&ground_);
        floor_.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        floor_.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        floor_.setFriction(friction);
        floor_.forceActivationState(ISLAND_SLEEPING);
        world_.addCollisionObject(&floor_);

        box_.setMargin(0.04f);
        for (const Drop& d : drops) {
            btCollisionShape* shape = d.ball ? static_cast<btCollisionShape*>(&ball_) : &box_;
            btVector3 inertia;
            shape->calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
            info.m_startWorldTransform.setOrigin(
                btVector3(d.position.x, d.position.y, d.position.z));
            auto body = std::make_unique<btRigidBody>(info);
            body->setFriction(friction);
            body->setRestitution(0);
            body->setDamping(0, angularDamping);
            body->setSleepingThresholds(0.2f, 0.2f);
            world_.addRigidBody(body.get());
            bodies_.push_back(std::move(body));
        }
    }
    ~RawWorld() {
        for (auto& b : bodies_)
            world_.removeRigidBody(b.get());
        world_.removeCollisionObject(&floor_);
    }
    void step() { world_.stepSimulation(kStep, 0); }

private:
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    btBoxShape ground_{btVector3(50, 0.5f, 50)};
    btBoxShape box_{btVector3(kHalf, kHalf, kHalf)};
    btSphereShape ball_{kHalf};
    btCollisionObject floor_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

// The same pile as scene objects.
class EngineWorld {
public:
    explicit EngineWorld(const std::vector<Drop>& drops) {
        scene_.addSystem(std::make_unique<tb::PhysicsWorld>());
        tb::SceneObject& floor = scene_.createObject("floor");
        floor.transform().setPosition(tb::Vec3(0, -0.5f, 0));
        floor.addComponent<tb::BoxCollider>().setSize(tb::Vec3(100, 1, 100));
        for (const Drop& d : drops) {
            tb::SceneObject& o = scene_.createObject(d.ball ? "ball" : "box");
            o.transform().setPosition(d.position);
            o.addComponent<tb::RigidBody>();
            if (d.ball)
                o.addComponent<tb::SphereCollider>().setRadius(kHalf);
            else
                o.addComponent<tb::BoxCollider>().setSize(tb::Vec3(2 * kHalf));
        }
    }
    // One frame of exactly one physics step.
    void step() { scene_.step(kStep); }

private:
    tb::Scene scene_;
};

void BM_PhysicsOverhead(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::vector<Drop> drops = pile(static_cast<int>(state.range(0)));
    double engineSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        auto raw = std::make_unique<RawWorld>(drops);
        auto engine = std::make_unique<EngineWorld>(drops);
        double engineThis = 0;
        for (int i = 0; i < kStepsPerDrop; ++i) {
            // Take turns at going first, so neither always finds the caches warm.
            const bool rawFirst = i % 2 == 0;
            const auto t0 = Clock::now();
            rawFirst ? raw->step() : engine->step();
            const auto t1 = Clock::now();
            rawFirst ? engine->step() : raw->step();
            const auto t2 = Clock::now();
            const double first = std::chrono::duration<double>(t1 - t0).count();
            const double second = std::chrono::duration<double>(t2 - t1).count();
            rawSeconds += rawFirst ? first : second;
            engineThis += rawFirst ? second : first;
        }
        engineSeconds += engineThis;
        state.SetIterationTime(engineThis);
    }
    const double steps = static_cast<double>(state.iterations()) * kStepsPerDrop;
    state.counters["bodies"] = static_cast<double>(drops.size());
    state.counters["engine_ms_per_step"] = engineSeconds / steps * 1e3;
    state.counters["raw_ms_per_step"] = rawSeconds / steps * 1e3;
    state.counters["ratio"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0;
}
BENCHMARK(BM_PhysicsOverhead)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
