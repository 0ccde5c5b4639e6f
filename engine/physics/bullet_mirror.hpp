#pragma once
// A bare physics-library world that holds the same bodies as a scene's PhysicsWorld, for
// measuring what the engine adds on top of the library. Before each of the engine's steps it is
// brought to the state the engine is about to step (bodies joined or gone, poses, velocities,
// sleep), outside the timed part, so both worlds step the very same situation: the same pairs,
// the same islands, the same contacts.
//
// The shapes are built by the engine's own shape factory, the pairs kept by its pair filter and
// worked out by its dispatcher, and drag, materials and poses converted by its own helpers, so
// both worlds hold identical shapes and do the same collision work; bodies and layers are set up
// as the engine's header comments promise, the way a game written straight on the library would.
//
// A hook for the benchmarks, which measure the engine against the library it wraps: the library
// stays behind this header as it does behind the rest of the engine's.
#include <cstddef>
#include <memory>

namespace tb {
class PhysicsWorld;
class Scene;
}  // namespace tb

namespace tb::bench {

class BulletMirror {
public:
    // Gravity and the layer matrix come from the engine's world.
    explicit BulletMirror(const PhysicsWorld& engine);
    ~BulletMirror();
    BulletMirror(const BulletMirror&) = delete;
    BulletMirror& operator=(const BulletMirror&) = delete;

    // Takes in the scene's bodies and colliders as they stand before the engine's next step.
    void follow(const Scene& scene);
    // One step of the library's world, as the engine steps its own. Telling the library about
    // objects the game moved by hand belongs to the step, as it does in the engine's.
    void step(float seconds);

    std::size_t bodyCount() const;
    std::size_t colliderCount() const;

private:
    class World;  // engine/physics/detail/mirror_world.hpp
    std::unique_ptr<World> world_;
};

}  // namespace tb::bench
